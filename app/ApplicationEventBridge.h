#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the Qt application's and the main window's events into the
// controller's lifecycle calls:
//   quitting                          -> applicationWillTerminate
//   minimising / restoring the window -> applicationDidHide / applicationWillUnhide
//   the application losing activation -> applicationDidResignActive
//   closing the main window           -> requestTermination (a Linux
//                                         desktop reports no loss of
//                                         activation after the last window
//                                         closes, so closing is quitting)
//   SIGTERM / SIGINT / SIGHUP         -> QCoreApplication::quit, through the
//                                         event loop, so the choices are saved;
//                                         endingSignal() tells the entry point
//                                         to end by that signal afterwards
//   terminateRequested                -> QCoreApplication::quit
// and answers reopen requests with whether a window is visible.

#include "app/FilePaths.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace subconv::app {

class AppDelegate;
class TerminationSignals;

class ApplicationEventBridge : public QObject {
  Q_OBJECT

 public:
  // Neither is owned; both must outlive the bridge.
  ApplicationEventBridge(AppDelegate& delegate, QWidget& window, QObject* parent = nullptr);
  ~ApplicationEventBridge() override;

  // A request to reopen the application (a second launch without files).
  void reopen();
  // Files handed over by a second launch: the window comes to the front,
  // shown, restored and activated, whatever state it was in.
  void present(const FilePaths& files);

  // True when the main window is shown and not minimised.
  bool hasVisibleWindows() const;

  // The signal that ended the event loop; 0 when none did.
  int endingSignal() const { return endingSignal_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applicationStateChanged(Qt::ApplicationState state);
  void quit();

  AppDelegate& delegate_;
  QPointer<QWidget> window_;
  TerminationSignals* signals_ = nullptr;
  bool active_ = false;
  bool minimised_ = false;
  bool quitting_ = false;
  int endingSignal_ = 0;
};

}  // namespace subconv::app
