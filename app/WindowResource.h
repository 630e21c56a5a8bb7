#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window resource: builds the window and its controls from the
// form, creates the controller and connects the controller's outlets and the
// window's actions to it. Owns both; the window goes first on destruction.

#include "app/AppDelegate.h"

#include <QMainWindow>

#include <memory>

namespace Ui {
class MainWindow;
}

namespace subconv::app {

class WindowResource {
 public:
  WindowResource();
  ~WindowResource();
  WindowResource(const WindowResource&) = delete;
  WindowResource& operator=(const WindowResource&) = delete;

  QMainWindow& window() { return *window_; }
  AppDelegate& delegate() { return *delegate_; }

 private:
  // Declared first so that it is destroyed last: the window and its controls
  // go before the controller, whose outlets then read null.
  std::unique_ptr<AppDelegate> delegate_;
  std::unique_ptr<Ui::MainWindow> form_;
  std::unique_ptr<QMainWindow> window_;
};

}  // namespace subconv::app
