#include "app/WindowResource.h"

#include "app/DragginView.h"
#include "ui_MainWindow.h"

#include <QCoreApplication>
#include <QIcon>

namespace subconv::app {

WindowResource::WindowResource()
    : delegate_(std::make_unique<AppDelegate>()),
      form_(std::make_unique<Ui::MainWindow>()),
      window_(std::make_unique<QMainWindow>()) {
  Ui::MainWindow& ui = *form_;
  ui.setupUi(window_.get());

  ui.actionOpen->setShortcuts(QKeySequence::Open);
  ui.actionOpenFolder->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
  ui.actionQuit->setShortcuts(QKeySequence::Quit);
  ui.actionAbout->setShortcuts(QKeySequence::HelpContents);
  ui.actionPreferences->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
  ui.dragginView->setHighlightWidget(ui.dropZoneFrame);
  ui.dropIconLabel->setPixmap(QIcon(QStringLiteral(":/icons/org.subconv.subconv.svg")).pixmap(48, 48));

  AppDelegate& delegate = *delegate_;
  delegate.setWindow(window_.get());
  delegate.setDragginView(ui.dragginView);
  delegate.setOutputTypeLabelTextField(ui.outputTypeLabelTextField);
  delegate.setInputCharsetLabelTextField(ui.inputCharsetLabelTextField);
  delegate.setOutputCharsetLabelTypeTextField(ui.outputCharsetLabelTypeTextField);
  delegate.setLineDelimiterLabelTextField(ui.lineDelimiterLabelTextField);
  delegate.setSyncLabelTextField(ui.syncLabelTextField);
  delegate.setLanguagesLabelTextField(ui.languagesLabelTextField);
  delegate.setOutputTypePopUpButton(ui.outputTypePopUpButton);
  delegate.setInputCharsetPopUpButton(ui.inputCharsetPopUpButton);
  delegate.setOutputCharsetPopUpButton(ui.outputCharsetPopUpButton);
  delegate.setLineDelimiterPopUpButton(ui.lineDelimiterPopUpButton);
  delegate.setSyncTextField(ui.syncTextField);
  delegate.setAdjustTimingButton(ui.adjustTimingButton);
  delegate.setLanguagesPopUpButton(ui.languagesPopUpButton);
  delegate.setKeepStylingCheckBox(ui.keepStylingCheckBox);
  delegate.setProgressIndicator(ui.progressIndicator);
  delegate.setMessageLabelTextField(ui.messageLabelTextField);
  delegate.setDropZoneStack(ui.dropZoneStack);
  delegate.setResultListView(ui.resultListView);
  delegate.setShowInFolderButton(ui.showInFolderButton);
  delegate.setCopyFailuresButton(ui.copyFailuresButton);
  delegate.setOnlyFailuresCheckBox(ui.onlyFailuresCheckBox);
  delegate.setCancelButton(ui.cancelButton);
  delegate.setAddFilesButton(ui.addFilesButton);
  delegate.setAddFolderButton(ui.addFolderButton);
  delegate.setClearButton(ui.clearButton);
  delegate.setConvertAgainButton(ui.convertAgainButton);

  QObject::connect(ui.actionOpen, &QAction::triggered, &delegate, &AppDelegate::openDocument);
  QObject::connect(ui.actionOpenFolder, &QAction::triggered, &delegate, &AppDelegate::openFolder);
  QObject::connect(ui.actionAbout, &QAction::triggered, &delegate, &AppDelegate::showAbout);
  QObject::connect(ui.actionPreferences, &QAction::triggered, &delegate, &AppDelegate::showPreferences);
  QObject::connect(ui.addFilesButton, &QPushButton::clicked, &delegate, &AppDelegate::openDocument);
  QObject::connect(ui.addFolderButton, &QPushButton::clicked, &delegate, &AppDelegate::openFolder);
  QObject::connect(ui.clearButton, &QPushButton::clicked, &delegate, &AppDelegate::clearResults);
  QObject::connect(ui.convertAgainButton, &QPushButton::clicked, &delegate, &AppDelegate::convertAgain);
  // Quitting through the application runs the termination step, which
  // stores the settings; the controller asks first while a batch converts.
  QObject::connect(ui.actionQuit, &QAction::triggered, &delegate, &AppDelegate::requestTermination,
                   Qt::QueuedConnection);
  QObject::connect(ui.syncTextField, &QLineEdit::editingFinished, &delegate, &AppDelegate::controlTextDidEndEditing);
  QObject::connect(ui.syncTextField, &QLineEdit::textEdited, &delegate, &AppDelegate::controlTextDidChange);
  QObject::connect(ui.adjustTimingButton, &QPushButton::clicked, &delegate, &AppDelegate::adjustTiming);
}

// Defined here, where ui_MainWindow.h makes Ui::MainWindow complete; a unique_ptr needs the
// complete type to delete the form.
WindowResource::~WindowResource() = default;

}  // namespace subconv::app
