#include "app/BatchArguments.h"

#include "converter/batch/PlannedConversion.h"

namespace subconv::app {
namespace {

BatchSettings settingsOf(const BatchArguments& arguments) {
  BatchSettings settings;
  settings.outputType = arguments.outputType;
  settings.inputEncoding = arguments.inputEncoding;
  settings.outputEncoding = arguments.outputEncoding;
  settings.lineDelimiter = arguments.lineDelimiter;
  settings.offset = arguments.sync;
  settings.language = arguments.language;
  settings.splitLanguages = arguments.splitLanguages;
  settings.keepStyling = arguments.keepStyling;
  settings.outputEncodingChosen = arguments.outputEncodingChosen;
  settings.lineDelimiterChosen = arguments.lineDelimiterChosen;
  settings.collectLanguages = true;
  return settings;
}

}  // namespace

BatchPlan planBatch(const FilePaths& paths, const BatchArguments& arguments) {
  // The names are the file system's own bytes already.
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(paths.size()));
  for (const FilePath& path : paths) names.push_back(path.toStdString());
  return BatchPlan(names, settingsOf(arguments));
}

PlannedOutcome runPlannedJob(const PlannedFile& file, const BatchArguments& arguments) {
  return convertPlannedFile(file, settingsOf(arguments));
}

SaveResult runConversionJob(const FilePath& path, const BatchArguments& arguments) {
  // A batch of one goes the same way as a large one; front() relies on the plan holding an entry
  // for the path, and only the outcome's result is passed on.
  const BatchPlan plan = planBatch({path}, arguments);
  return runPlannedJob(plan.files().front(), arguments).result;
}

}  // namespace subconv::app
