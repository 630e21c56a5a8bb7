#include "app/BatchArguments.h"

#include "converter/SubtitleConverter.h"

#include <QFile>

namespace subconv::app {

SaveResult runConversionJob(const QString& path, const BatchArguments& arguments) {
  // The engine takes file names in the file system's own encoding.
  SubtitleConverter job(QFile::encodeName(path).toStdString(), arguments.outputType, arguments.inputEncoding,
                        arguments.outputEncoding, arguments.lineDelimiter, arguments.sync);
  return job.save();
}

}  // namespace subconv::app
