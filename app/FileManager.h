#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Showing a file in the desktop's file manager.

#include "app/FilePaths.h"

#include <QString>
#include <QUrl>

#include <functional>

class QObject;

namespace subconv::app {

// Asks the file manager on the session bus (`service`, normally
// org.freedesktop.FileManager1) to show `path` selected, without waiting for
// it; when no bus is there or nobody answers, `openUrl` opens the folder
// instead, in whatever program the desktop has for folders. The answer is
// awaited on `context`'s thread and dropped with it.
void showInFileManager(const FilePath& path, const QString& service, const std::function<bool(const QUrl&)>& openUrl,
                       QObject* context);

}  // namespace subconv::app
