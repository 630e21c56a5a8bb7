#include "app/AppDelegate.h"

#include "app/AppDelegateTexts.h"
#include "app/ChoiceSettings.h"
#include "app/DragginView.h"
#include "app/FileIntake.h"
#include "app/FileManager.h"
#include "app/OverwriteQuestion.h"

#include <QDialog>
#include <QMouseEvent>
#include <QSettings>
#include <QTimer>

#include <utility>

namespace subconv::app {

using namespace appdelegate;

namespace {

// The window's own texts, looked up under their English text. Captions
// carry their mnemonic.
constexpr const char* kOutputTypeCaption = QT_TRANSLATE_NOOP("AppDelegate", "Output &Type");
constexpr const char* kInputEncodingCaption = QT_TRANSLATE_NOOP("AppDelegate", "&Input Encoding");
constexpr const char* kOutputEncodingCaption = QT_TRANSLATE_NOOP("AppDelegate", "Output &Encoding");
constexpr const char* kLineDelimiterCaption = QT_TRANSLATE_NOOP("AppDelegate", "&Line Delimiter");
constexpr const char* kSyncCaption = QT_TRANSLATE_NOOP("AppDelegate", "S&ync");
constexpr const char* kLanguagesCaption = QT_TRANSLATE_NOOP("AppDelegate", "Lan&guages");
constexpr const char* kAllTogetherTitle = QT_TRANSLATE_NOOP("AppDelegate", "All together");
constexpr const char* kEachToItsOwnFileTitle = QT_TRANSLATE_NOOP("AppDelegate", "Each to its own file");
constexpr const char* kKeepStylingTitle = QT_TRANSLATE_NOOP("AppDelegate", "&Keep italics, bold and colours");
constexpr const char* kAutomaticTitle = QT_TRANSLATE_NOOP("AppDelegate", "Automatic (detect)");

// Output encoding and line ends: each file keeps its own when it is written in
// its own format (a conversion gets the input's encoding and Unix line ends).
constexpr const char* kSameAsInputTitle = QT_TRANSLATE_NOOP("AppDelegate", "Same as input");

// Titles earlier versions stored; a stored one selects its successor.
constexpr const char* kLegacyAutoTitle = QT_TRANSLATE_NOOP("AppDelegate", "Auto (UTF-8 Or System Default)");
constexpr const char* kLegacyDefaultTitle = QT_TRANSLATE_NOOP("AppDelegate", "Default");
constexpr const char* kLegacyUnixTitle = QT_TRANSLATE_NOOP("AppDelegate", "Unix");
constexpr const char* kLegacyWindowsTitle = QT_TRANSLATE_NOOP("AppDelegate", "Windows");
constexpr const char* kQuitTitle = QT_TRANSLATE_NOOP("AppDelegate", "Quit While Converting?");
constexpr const char* kQuitText = QT_TRANSLATE_NOOP(
    "AppDelegate",
    "%1 of %2 files are converted. Quitting stops after the current file; the others are left as they are.");
constexpr const char* kQuitButton = QT_TRANSLATE_NOOP("AppDelegate", "Stop and &Quit");
constexpr const char* kContinueButton = QT_TRANSLATE_NOOP("AppDelegate", "&Continue Converting");

}  // namespace

void AppDelegate::applicationDidFinishLaunching() {
  _encodings = EncodingCatalogue::fromAvailableEncodings();
  _intake.prepare();

  setLabelText(_outputTypeLabelTextField, localized(kOutputTypeCaption));
  setLabelText(_inputCharsetLabelTextField, localized(kInputEncodingCaption));
  setLabelText(_outputCharsetLabelTypeTextField, localized(kOutputEncodingCaption));
  setLabelText(_lineDelimiterLabelTextField, localized(kLineDelimiterCaption));
  setLabelText(_syncLabelTextField, localized(kSyncCaption));
  setLabelText(_languagesLabelTextField, localized(kLanguagesCaption));
  if (_keepStylingCheckBox) _keepStylingCheckBox->setText(localized(kKeepStylingTitle));
  fillLanguagePopUp(_languagesPopUpButton, localized(kAllTogetherTitle), localized(kEachToItsOwnFileTitle));

  if (_outputTypePopUpButton)
    _outputTypePopUpButton->addItems({localized(kSAMITitle), localized(kSubRipTitle), localized(kWebVttTitle)});
  fillEncodingPopUp(_inputCharsetPopUpButton, localized(kAutomaticTitle));
  fillEncodingPopUp(_outputCharsetPopUpButton, localized(kSameAsInputTitle));
  if (_outputCharsetPopUpButton) {
    const QString utf8 = _encodings.name(vq::kEncodingUTF8);
    selectItemWithTitle(_outputCharsetPopUpButton, utf8, utf8);
  }
  if (_lineDelimiterPopUpButton) {
    _lineDelimiterPopUpButton->addItems(
        {localized(kSameAsInputTitle), localized(kUnixTitle), localized(kWindowsTitle)});
  }

  if (_messageLabelTextField) {
    _messageLabelTextField->setText(QString());
    _messageLabelTextField->clearFocus();
  }
  if (_syncTextField) {
    _syncTextField->setText(normalForm(0, localized(kSecondsUnit)));
    // File drags belong to the window, not to the field's text.
    _syncTextField->setAcceptDrops(false);
  }
  // An empty bar looks like a text field: it appears with the first batch.
  if (_progressIndicator) _progressIndicator->hide();
  if (_cancelButton) {
    _cancelButton->setText(localized(kCancelButton));
    _cancelButton->hide();
    connect(_cancelButton, &QPushButton::clicked, this, &AppDelegate::cancelBatch, Qt::UniqueConnection);
  }
  setupResultList();

  RememberedAnswers::migrateStoredAnswers();
  restoreSettings();
  // The hint page is a button too: a click opens the file chooser.
  if (_window) _window->installEventFilter(this);
  if (_dropZoneStack && _dropZoneStack->widget(0)) {
    _dropZoneStack->widget(0)->installEventFilter(this);
    _dropZoneStack->widget(0)->setCursor(Qt::PointingHandCursor);
  }
  updateSecondChanceButtons();

  if (_dragginView) _dragginView->setDelegate(this);
}

void AppDelegate::restoreSettings() {
  QSettings settings = openSettings();
  for (const StoredChoice& choice : storedChoices()) restoreChoice(settings, choice);
  restoreLanguageChoice(_languagesPopUpButton, settings.value(QLatin1String(kLanguagesKey)).toString());
  if (_keepStylingCheckBox) _keepStylingCheckBox->setChecked(settings.value(QLatin1String(kKeepStylingKey)).toBool());
  if (_window) {
    const QByteArray geometry = settings.value(QLatin1String(kWindowGeometryKey)).toByteArray();
    if (!geometry.isEmpty()) _window->restoreGeometry(geometry);
  }
}

QList<StoredChoice> AppDelegate::storedChoices() const {
  const QString automatic = localized(kAutomaticTitle);
  const QString unix = localized(kUnixTitle);
  const QString windows = localized(kWindowsTitle);
  const QString sameAsInput = localized(kSameAsInputTitle);
  StoredWords inputEncodings{{QStringLiteral("auto"), automatic}};
  StoredWords outputEncodings{{QStringLiteral("same"), sameAsInput}};
  for (const vq::EncodingInfo& info : vq::availableEncodings()) {
    const QString title = _encodings.name(info.number);
    if (title.isEmpty()) continue;
    inputEncodings.append({QString::fromLatin1(info.displayName), title});
    outputEncodings.append({QString::fromLatin1(info.displayName), title});
  }
  return {
      {_outputTypePopUpButton,
       kOutputTypeKey,
       kLegacyOutputTypeKey,
       {{QStringLiteral("smi"), localized(kSAMITitle)},
        {QStringLiteral("srt"), localized(kSubRipTitle)},
        {QStringLiteral("vtt"), localized(kWebVttTitle)}},
       localized(kSubRipTitle),
       {}},
      {_inputCharsetPopUpButton,
       kInputEncodingKey,
       kLegacyInputEncodingKey,
       inputEncodings,
       automatic,
       {{QString::fromLatin1(kLegacyAutoTitle), automatic}, {localized(kLegacyAutoTitle), automatic}}},
      {_outputCharsetPopUpButton,
       kOutputEncodingKey,
       kLegacyOutputEncodingKey,
       outputEncodings,
       _encodings.name(vq::kEncodingUTF8),
       {}},
      // "Default" wrote what "Unix" writes. A line end stored by an earlier
      // version never applied to a file in its own format: Unix becomes
      // "Same as input", which converts with Unix line ends and leaves a
      // re-timed file its own, as those versions did; so is the default.
      {_lineDelimiterPopUpButton,
       kLineDelimiterKey,
       kLegacyLineDelimiterKey,
       {{QStringLiteral("same"), sameAsInput}, {QStringLiteral("lf"), unix}, {QStringLiteral("crlf"), windows}},
       sameAsInput,
       {{QString::fromLatin1(kLegacyDefaultTitle), unix},
        {localized(kLegacyDefaultTitle), unix},
        {QString::fromLatin1(kLegacyUnixTitle), unix},
        {localized(kLegacyUnixTitle), unix},
        {QString::fromLatin1(kLegacyWindowsTitle), windows},
        {localized(kLegacyWindowsTitle), windows},
        {unix, sameAsInput}}},
  };
}

void AppDelegate::applicationWillTerminate() {
  QSettings settings = openSettings();
  for (const StoredChoice& choice : storedChoices()) storeChoice(settings, choice);
  if (_languagesPopUpButton)
    settings.setValue(QLatin1String(kLanguagesKey), storedLanguageChoice(_languagesPopUpButton));
  if (_keepStylingCheckBox) settings.setValue(QLatin1String(kKeepStylingKey), _keepStylingCheckBox->isChecked());
  if (_window) settings.setValue(QLatin1String(kWindowGeometryKey), _window->saveGeometry());
  settings.sync();
  saveSettings();
}

void AppDelegate::applicationDidHide() { _hide = true; }

void AppDelegate::applicationWillUnhide() { _hide = false; }

void AppDelegate::applicationDidResignActive() {
  if (!_hide && !(_window && _window->isVisible())) emit terminateRequested();
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows) {
  if (hasVisibleWindows || !_window) return false;
  bringWindowToFront();
  return true;
}

void AppDelegate::bringWindowToFront() {
  if (!_window) return;
  const QByteArray token = std::exchange(_activationToken, {});
  // Qt's Wayland platform hands this token to the compositor with the next
  // activation request, and then drops it. On X11 it is a startup id, used
  // once the window is up.
  if (!token.isEmpty() && !_startupIdActivator) qputenv("XDG_ACTIVATION_TOKEN", token);
  _window->setWindowState((_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  _window->show();
  _window->raise();
  _window->activateWindow();
  if (!token.isEmpty() && _startupIdActivator) _startupIdActivator(_window, token);
}

void AppDelegate::requestTermination() {
  if (!batchRunning()) {
    emit terminateRequested();
    return;
  }
  QMessageBox* box = question(localized(kQuitTitle), localized(kQuitText).arg(_finished).arg(_total));
  QPushButton* quit = box->addButton(localized(kQuitButton), QMessageBox::DestructiveRole);
  quit->setObjectName(QStringLiteral("quitButton"));
  QPushButton* keepOn = box->addButton(localized(kContinueButton), QMessageBox::RejectRole);
  keepOn->setObjectName(QStringLiteral("continueButton"));
  box->setDefaultButton(keepOn);
  // No file starts while the question waits: the answer may be to stop.
  _paused = true;
  _batchRunner->setPaused(true);
  connect(box, &QMessageBox::finished, this, [this, box, quit] {
    _paused = false;
    const bool quitting = box->clickedButton() == quit;
    if (quitting) cancelBatch();
    _batchRunner->setPaused(false);
    if (!_pendingTasks.empty()) _taskTimer->start();
    if (quitting) emit terminateRequested();
  });
  box->open();
}

void AppDelegate::setEnabled(bool enabled) {
  const QList<QWidget*> controls = {
      _outputTypeLabelTextField,    _inputCharsetLabelTextField, _outputCharsetLabelTypeTextField,
      _lineDelimiterLabelTextField, _syncLabelTextField,         _languagesLabelTextField,
      _outputTypePopUpButton,       _inputCharsetPopUpButton,    _outputCharsetPopUpButton,
      _lineDelimiterPopUpButton,    _languagesPopUpButton,       _syncTextField,
      _keepStylingCheckBox,         _adjustTimingButton,
  };
  for (QWidget* control : controls) {
    if (control) control->setEnabled(enabled);
  }
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event) {
  // A question asked as the program starts is placed before the window
  // manager has placed the window: it follows the window there, and later
  // moves, so that it stays over the middle of the window.
  if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && watched == _window) {
    for (QDialog* dialog : _window->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
      if (!dialog->isVisible()) continue;
      const QSize frame = dialog->frameGeometry().size();
      dialog->move(_window->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
    }
    return false;
  }
  if (event->type() == QEvent::MouseButtonRelease && _dropZoneStack && watched == _dropZoneStack->widget(0) &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    openDocument();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace subconv::app
