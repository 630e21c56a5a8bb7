#include "app/ApplicationEventBridge.h"

#include "app/AppDelegate.h"
#include "app/TerminationSignals.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

namespace subconv::app {

ApplicationEventBridge::ApplicationEventBridge(AppDelegate& delegate, QWidget& window, QObject* parent)
    : QObject(parent), delegate_(delegate), window_(&window) {
  active_ = QGuiApplication::applicationState() == Qt::ApplicationActive;
  minimised_ = window.isMinimized();
  window.installEventFilter(this);
  connect(qApp, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::applicationWillTerminate);
  connect(qApp, &QGuiApplication::applicationStateChanged, this, &ApplicationEventBridge::applicationStateChanged);
  connect(&delegate, &AppDelegate::terminateRequested, this, &ApplicationEventBridge::quit, Qt::QueuedConnection);
  signals_ = new TerminationSignals(this);
  // A logout does not wait for questions: the current file is already
  // whole (files are converted between events), the rest is not started.
  connect(signals_, &TerminationSignals::received, this, [this](int signalNumber) {
    if (endingSignal_ == 0) endingSignal_ = signalNumber;
    quit();
  });
}

void ApplicationEventBridge::quit() {
  // Qt closes every window before it quits; the main window's close is then
  // no longer a request to quit.
  quitting_ = true;
  QCoreApplication::quit();
}

ApplicationEventBridge::~ApplicationEventBridge() = default;

void ApplicationEventBridge::reopen() { delegate_.applicationShouldHandleReopen(hasVisibleWindows()); }

void ApplicationEventBridge::present(const FilePaths& /*files*/) { delegate_.bringWindowToFront(); }

bool ApplicationEventBridge::hasVisibleWindows() const {
  return window_ && window_->isVisible() && !window_->isMinimized();
}

void ApplicationEventBridge::applicationStateChanged(Qt::ApplicationState state) {
  const bool active = state == Qt::ApplicationActive;
  const bool resigned = active_ && !active;
  active_ = active;
  if (resigned) delegate_.applicationDidResignActive();
}

bool ApplicationEventBridge::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    if (event->type() == QEvent::WindowStateChange) {
      const bool minimised = window_->isMinimized();
      if (minimised && !minimised_) delegate_.applicationDidHide();
      if (!minimised && minimised_) delegate_.applicationWillUnhide();
      minimised_ = minimised;
    } else if (event->type() == QEvent::Close && !quitting_) {
      // The window stays until the controller has decided (it asks first
      // while a batch converts); quitting then takes it away.
      event->ignore();
      delegate_.requestTermination();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace subconv::app
