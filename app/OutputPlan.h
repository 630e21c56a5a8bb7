#pragma once
// Where each file of a batch will be written, known before anything is
// written: the overwrite question and the result list both need it.

#include "app/BatchArguments.h"
#include "app/FilePaths.h"

namespace subconv::app {

struct PlannedOutput {
  enum class Kind {
    Convert,    // a new file beside the input
    Retime,     // the input's own format: the input is rewritten (or a .smi beside a .sami)
    Unchanged,  // the input's own format and no offset: nothing is written
    None,       // not a subtitle file by its name: the job writes nothing
  };
  Kind kind = Kind::None;
  FilePath path;  // empty for None
};

// The input path with its last extension replaced by the output format's.
PlannedOutput plannedOutput(const FilePath& input, const BatchArguments& arguments);

}  // namespace subconv::app
