#include "app/BatchArguments.h"

#include "converter/PlannedConversion.h"

#include <QFile>

namespace subconv::app {
namespace {

BatchSettings settingsOf(const BatchArguments& arguments) {
  BatchSettings settings;
  settings.outputType = arguments.outputType;
  settings.inputEncoding = arguments.inputEncoding;
  settings.outputEncoding = arguments.outputEncoding;
  settings.lineDelimiter = arguments.lineDelimiter;
  settings.offset = arguments.sync;
  return settings;
}

}  // namespace

BatchPlan planBatch(const QStringList& paths, const BatchArguments& arguments) {
  // The engine takes file names in the file system's own encoding.
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(paths.size()));
  for (const QString& path : paths) names.push_back(QFile::encodeName(path).toStdString());
  return BatchPlan(names, settingsOf(arguments));
}

SaveResult runPlannedJob(const PlannedFile& file, const BatchArguments& arguments) {
  return convertPlannedFile(file, settingsOf(arguments)).result;
}

SaveResult runConversionJob(const QString& path, const BatchArguments& arguments) {
  const BatchPlan plan = planBatch({path}, arguments);
  return runPlannedJob(plan.files().front(), arguments);
}

}  // namespace subconv::app
