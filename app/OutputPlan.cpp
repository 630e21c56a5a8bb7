/*
 * Derives a file's output path and the kind of work it needs from its extension and the batch
 * arguments.
 */
#include "app/OutputPlan.h"

#include "converter/PathNames.h"

#include <QByteArray>

namespace subconv::app {

PlannedOutput plannedOutput(const FilePath& input, const BatchArguments& arguments) {
  // Lower-cased, so "FILM.SMI" counts as SAMI.
  const QByteArray extension = QByteArray::fromStdString(pathExtension(input.toStdString())).toLower();
  SubtitleType inputType = SubtitleTypeNone;
  if (extension == "smi" || extension == "sami") inputType = SubtitleTypeSAMI;
  if (extension == "srt") inputType = SubtitleTypeSubRip;

  // The job reads no other file, so it writes nothing for one.
  if (inputType == SubtitleTypeNone) return {};
  SubtitleType outputType = arguments.outputType;
  // Any type but these two means "the other format": SAMI becomes SubRip and SubRip becomes SAMI.
  if (outputType != SubtitleTypeSAMI && outputType != SubtitleTypeSubRip) {
    outputType = inputType == SubtitleTypeSAMI ? SubtitleTypeSubRip : SubtitleTypeSAMI;
  }
  PlannedOutput plan;
  plan.path = QByteArray::fromStdString(deletingPathExtension(input.toStdString())) +
              (outputType == SubtitleTypeSAMI ? ".smi" : ".srt");
  if (outputType != inputType) {
    plan.kind = PlannedOutput::Kind::Convert;
  } else {
    // Unchanged still carries a path, and for a ".sami" input that path ends in ".smi", so it is
    // not the input's own.
    plan.kind = arguments.sync == 0 ? PlannedOutput::Kind::Unchanged : PlannedOutput::Kind::Retime;
  }
  return plan;
}

}  // namespace subconv::app
