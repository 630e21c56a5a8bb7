#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop notification (freedesktop.org Notifications over the session
// bus) that a long batch has ended, for a user who went to another window.

#include <QString>

namespace subconv::app {

// Posts the notification without waiting for the server; nothing happens
// when no session bus or notification server is there.
void notifyBatchEnded(const QString& summary, const QString& body);

}  // namespace subconv::app
