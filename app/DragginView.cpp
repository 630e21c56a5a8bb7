/*
 * Passes drag events to the delegate and shows the answer: an accepted drag switches the highlight
 * on, leaving or dropping switches it off.
 */
#include "app/DragginView.h"

#include "app/DropViewDelegate.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QStyle>

namespace subconv::app {

DragginView::DragginView(QWidget* parent) : QWidget(parent) { setAcceptDrops(true); }

void DragginView::setDelegate(DropViewDelegate* delegate) {
  _delegate = delegate;
  setAcceptDrops(delegate != nullptr);
}

void DragginView::dragEnterEvent(QDragEnterEvent* event) {
  if (_delegate && _delegate->draggingEntered(*event) == Qt::CopyAction) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
    setHighlighted(true);
  } else {
    event->ignore();
  }
}

void DragginView::dragLeaveEvent(QDragLeaveEvent* event) {
  setHighlighted(false);
  if (_delegate) _delegate->draggingExited();
  event->accept();
}

void DragginView::dropEvent(QDropEvent* event) {
  // Qt sends no leave event after a drop, so the highlight has to be cleared here, whether the
  // drop is taken or not.
  setHighlighted(false);
  if (_delegate && _delegate->performDragOperation(*event)) {
    // Reporting a copy keeps a source that offered a move from removing its originals.
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void DragginView::setHighlighted(bool highlighted) {
  // Recorded before the check, so highlighted() is right even with no widget set.
  _highlighted = highlighted;
  if (!_highlight) return;
  _highlight->setProperty("dropActive", highlighted);
  // Style sheets read dynamic properties only when polished again.
  _highlight->style()->unpolish(_highlight);
  _highlight->style()->polish(_highlight);
  _highlight->update();
}

}  // namespace subconv::app
