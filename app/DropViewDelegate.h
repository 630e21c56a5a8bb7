#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// What a DragginView asks its delegate about drags of files. The defaults
// refuse, as a view without a delegate does.

#include <QDropEvent>

namespace subconv::app {

class DropViewDelegate {
 public:
  virtual ~DropViewDelegate() = default;

  // Qt::CopyAction to accept the drag, Qt::IgnoreAction to refuse it.
  virtual Qt::DropAction draggingEntered(const QDropEvent& /*drag*/) { return Qt::IgnoreAction; }

  // The drag left without a drop (or was refused and moves on).
  virtual void draggingExited() {}

  // Takes the dropped files; true when the drop was taken.
  virtual bool performDragOperation(const QDropEvent& /*drag*/) { return false; }
};

}  // namespace subconv::app
