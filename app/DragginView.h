#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's drop target for files: the whole window, so that a drop
// anywhere counts. It leaves every decision to its delegate (without one,
// every drag is refused) and marks its highlight widget while an accepted
// drag hovers, through the widget's "dropActive" property.

#include <QPointer>
#include <QWidget>

class QDragEnterEvent;
class QDragLeaveEvent;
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

  // The widget styled as the drop zone (not owned).
  void setHighlightWidget(QWidget* widget) { _highlight = widget; }
  bool highlighted() const { return _highlighted; }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void setHighlighted(bool highlighted);

  DropViewDelegate* _delegate = nullptr;
  QPointer<QWidget> _highlight;
  bool _highlighted = false;
};

}  // namespace subconv::app
