#include "app/BatchArguments.h"

#include "converter/SubtitleConverter.h"

namespace subconv::app {

SaveResult runConversionJob(const FilePath& path, const BatchArguments& arguments) {
  SubtitleConverter job(path.toStdString(), arguments.outputType, arguments.inputEncoding, arguments.outputEncoding,
                        arguments.lineDelimiter, arguments.sync);
  return job.save();
}

}  // namespace subconv::app
