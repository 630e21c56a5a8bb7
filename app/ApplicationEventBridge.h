#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the Qt application's and the main window's events into the
// controller's lifecycle calls:
//   quitting                          -> applicationWillTerminate
//   minimising / restoring the window -> applicationDidHide / applicationWillUnhide
//   the application losing activation -> applicationDidResignActive
//   the window closing while the application is already inactive
//                                      -> applicationDidResignActive (nothing
//                                         else would report the loss later)
//   terminateRequested                -> QCoreApplication::quit
// and answers reopen requests with whether a window is visible.

#include <QObject>
#include <QPointer>

class QWidget;

namespace subconv::app {

class AppDelegate;

class ApplicationEventBridge : public QObject {
  Q_OBJECT

 public:
  // Neither is owned; both must outlive the bridge.
  ApplicationEventBridge(AppDelegate& delegate, QWidget& window, QObject* parent = nullptr);

  // A request to reopen the application (a second launch without files).
  void reopen();

  // True when the main window is shown and not minimised.
  bool hasVisibleWindows() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applicationStateChanged(Qt::ApplicationState state);

  AppDelegate& delegate_;
  QPointer<QWidget> window_;
  bool active_ = false;
  bool minimised_ = false;
};

}  // namespace subconv::app
