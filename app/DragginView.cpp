#include "app/DragginView.h"

#include "app/DropViewDelegate.h"

#include <QDragEnterEvent>
#include <QDropEvent>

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
  } else {
    event->ignore();
  }
}

void DragginView::dropEvent(QDropEvent* event) {
  if (_delegate && _delegate->performDragOperation(*event)) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace subconv::app
