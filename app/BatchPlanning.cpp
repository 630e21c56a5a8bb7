#include "app/BatchPlanning.h"

#include "app/SplitOutputs.h"
#include "converter/PathNames.h"

#include <memory>

namespace subconv::app {

PlannedRows planRows(const FilePaths& paths, const BatchArguments& arguments) {
  // The plan says where every output goes before anything is written, and
  // refuses an output that would replace another input of the batch.
  auto plan = std::make_shared<const BatchPlan>(planBatch(paths, arguments));
  PlannedRows planned;
  QList<FileResult>& rows = planned.rows;
  QList<int>& replacing = planned.replacing;
  QList<int>& retiming = planned.retiming;
  rows.reserve(static_cast<qsizetype>(plan->files().size()));
  for (std::size_t i = 0; i < plan->files().size(); ++i) {
    const PlannedFile& file = plan->files()[i];
    FileResult row;
    row.input = paths[static_cast<qsizetype>(i)];
    row.output = QByteArray::fromStdString(BatchPlan::outputPath(file, arguments.outputType));
    row.plan = plan;
    row.planIndex = i;
    // Re-timing replaces the original itself, which is asked first; a new
    // encoding or new line ends keep every character, and the same format
    // without an offset may leave it alone.
    const bool inPlace = row.output == row.input;
    // A file per language is named only once the input is read: any of
    // them may be there already.
    const bool split = arguments.splitLanguages && !inPlace && formatOfExtension(file.inputPath) == SubtitleTypeSAMI &&
                       row.output.toStdString() == file.subRipOutputPath;
    if (!file.refusal && !row.output.isEmpty() && (!inPlace || arguments.sync != 0 || arguments.scale != 1)) {
      if (split) {
        row.existingOutputs = existingSplitOutputs(row.output);
      } else if (pathExists(row.output)) {
        row.existingOutputs = {row.output};
      }
    }
    if (!row.existingOutputs.isEmpty()) (inPlace ? retiming : replacing) << static_cast<int>(rows.size());
    rows << row;
  }
  return planned;
}

}  // namespace subconv::app
