#include "app/StartupNotification.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef SUBCONV_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace subconv::app {

std::uint32_t startupIdTime(const QByteArray& id) {
  const qsizetype at = id.lastIndexOf("_TIME");
  if (at < 0) return 0;
  const QByteArray digits = id.mid(at + 5);
  bool ok = false;
  const qulonglong time = digits.toULongLong(&ok);
  return ok && time <= 0xffffffffu ? static_cast<std::uint32_t>(time) : 0;
}

QByteArray startupRemoveMessage(const QByteArray& id) {
  QByteArray value = id;
  if (id.contains(' ') || id.contains('"') || id.contains('\\')) {
    value.replace('\\', "\\\\");
    value.replace('"', "\\\"");
    value = '"' + value + '"';
  }
  return "remove: ID=" + value;
}

QList<QByteArray> startupMessagePieces(const QByteArray& message) {
  constexpr qsizetype kPiece = 20;
  QByteArray bytes = message;
  bytes.append('\0');
  QList<QByteArray> pieces;
  for (qsizetype at = 0; at < bytes.size(); at += kPiece) {
    QByteArray piece = bytes.mid(at, kPiece);
    piece.append(kPiece - piece.size(), '\0');
    pieces << piece;
  }
  return pieces;
}

#ifdef SUBCONV_HAVE_XCB
namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

}  // namespace

bool activateWithStartupId(QWidget* window, const QByteArray& id) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!window || id.isEmpty() || !x11 || !x11->connection()) return false;
  xcb_connection_t* connection = x11->connection();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const auto target = static_cast<xcb_window_t>(window->window()->winId());

  // The launch is over: its feedback stops, as when a first launch shows
  // its window.
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 8;
  message.window = root;
  message.type = internAtom(connection, "_NET_STARTUP_INFO_BEGIN");
  const xcb_atom_t more = internAtom(connection, "_NET_STARTUP_INFO");
  for (const QByteArray& piece : startupMessagePieces(startupRemoveMessage(id))) {
    std::memcpy(message.data.data8, piece.constData(), sizeof message.data.data8);
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&message));
    message.type = more;
  }

  // The window manager matches the window to the launch by this, then
  // judges the activation by the time of the user's action.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, target, internAtom(connection, "_NET_STARTUP_ID"),
                      internAtom(connection, "UTF8_STRING"), 8, static_cast<std::uint32_t>(id.size()), id.constData());
  xcb_client_message_event_t activate{};
  activate.response_type = XCB_CLIENT_MESSAGE;
  activate.format = 32;
  activate.window = target;
  activate.type = internAtom(connection, "_NET_ACTIVE_WINDOW");
  activate.data.data32[0] = 1;  // from an application
  activate.data.data32[1] = startupIdTime(id);
  activate.data.data32[2] = XCB_WINDOW_NONE;
  xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&activate));
  xcb_flush(connection);
  return true;
}
#else
bool activateWithStartupId(QWidget*, const QByteArray&) { return false; }
#endif

}  // namespace subconv::app
