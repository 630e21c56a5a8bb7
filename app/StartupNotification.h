#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// A later launch's X11 startup notification id (DESKTOP_STARTUP_ID), used by
// the running window as the launch would have: the desktop's launch feedback
// (a busy cursor, a task bar entry) is told the launch is over, and the
// window asks the window manager to come to the front with the id's time,
// which lets it past focus-stealing prevention. Knows nothing of Wayland,
// whose token Qt hands over itself.

#include <QByteArray>
#include <QList>

#include <cstdint>

class QWidget;

namespace subconv::app {

// The time of the user's action that an id carries after "_TIME", as the
// startup notification protocol lets launchers put it there; 0 when none.
std::uint32_t startupIdTime(const QByteArray& id);

// The protocol's message that ends the launch of `id`: `remove: ID=...`, the
// id quoted when it holds a space, a quote or a backslash.
QByteArray startupRemoveMessage(const QByteArray& id);

// A message as the root window receives it: pieces of 20 bytes, the last
// ending in the message's terminating NUL and padded with NULs.
QList<QByteArray> startupMessagePieces(const QByteArray& message);

// On an X11 display (the xcb platform, in a build with xcb): sends the end of
// the launch of `id`, sets the window's _NET_STARTUP_ID and asks for
// _NET_ACTIVE_WINDOW with the id's time. False, doing nothing, elsewhere.
bool activateWithStartupId(QWidget* window, const QByteArray& id);

}  // namespace subconv::app
