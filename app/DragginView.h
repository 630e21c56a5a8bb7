#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's drop target for files. It draws nothing of its own (the form
// frames it and places the hint inside it) and leaves every decision to its
// delegate: without one, every drag is refused.

#include <QWidget>

class QDragEnterEvent;
class QDropEvent;

namespace subconv::app {

class DropViewDelegate;

class DragginView : public QWidget {
  Q_OBJECT

 public:
  explicit DragginView(QWidget* parent = nullptr);

  // Not owned. A delegate turns drop handling on, none turns it off.
  void setDelegate(DropViewDelegate* delegate);
  DropViewDelegate* delegate() const { return _delegate; }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  DropViewDelegate* _delegate = nullptr;
};

}  // namespace subconv::app
