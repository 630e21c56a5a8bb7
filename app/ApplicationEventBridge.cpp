#include "app/ApplicationEventBridge.h"

#include "app/AppDelegate.h"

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
  connect(&delegate, &AppDelegate::terminateRequested, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void ApplicationEventBridge::reopen() { delegate_.applicationShouldHandleReopen(hasVisibleWindows()); }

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
    } else if (event->type() == QEvent::Hide && !event->spontaneous()) {
      // Closed (a minimised window is hidden spontaneously) while another
      // application is active: no loss of activation will follow, so apply
      // the rule now, once the hide has settled.
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (QGuiApplication::applicationState() != Qt::ApplicationActive) delegate_.applicationDidResignActive();
          },
          Qt::QueuedConnection);
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace subconv::app
