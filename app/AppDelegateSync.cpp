#include "app/AppDelegate.h"

#include "app/AppDelegateTexts.h"

namespace subconv::app {

using namespace appdelegate;

namespace {

constexpr const char* kSyncNotAnOffset = QT_TRANSLATE_NOOP(
    "AppDelegate", "Sync: \"%1\" is not an offset; type seconds such as 1.5 or -2, or a time such as 1:30.5");
constexpr const char* kSyncOutOfRange =
    QT_TRANSLATE_NOOP("AppDelegate", "Sync: the offset must lie between -99:59:59 and 99:59:59");

}  // namespace

SyncReading AppDelegate::timeFromString(const QString& text) const {
  return readSyncOffset(text, QLocale(), localized(kSecondsUnit));
}

SyncReading AppDelegate::readSyncField() const {
  return _syncTextField ? timeFromString(_syncTextField->text()) : SyncReading{};
}

void AppDelegate::updateSyncTextField(double seconds) {
  if (_syncTextField) _syncTextField->setText(normalForm(seconds, localized(kSecondsUnit)));
  showSyncReading(SyncReading{seconds, SyncReading::Problem::None});
}

void AppDelegate::showSyncReading(const SyncReading& reading) {
  if (!_syncTextField) return;
  const bool invalid = !reading.ok();
  if (_syncTextField->property("invalid").toBool() == invalid && !invalid) return;
  _syncTextField->setProperty("invalid", invalid);
  QPalette palette = _syncTextField->parentWidget() ? _syncTextField->parentWidget()->palette() : QPalette();
  if (invalid) palette.setColor(QPalette::Text, QColor(0xc0, 0x1c, 0x28));
  _syncTextField->setPalette(palette);
  if (!invalid) {
    _syncTextField->setAccessibleDescription(QString());
    draggingExited();
    return;
  }
  const QString message = reading.problem == SyncReading::Problem::OutOfRange
                              ? localized(kSyncOutOfRange)
                              : localized(kSyncNotAnOffset).arg(_syncTextField->text().trimmed());
  _syncTextField->setAccessibleDescription(message);
  if (!_noticeShown && _messageLabelTextField) _statusBeforeNotice = _messageLabelTextField->text();
  _noticeShown = true;
  setLabelText(_messageLabelTextField, message);
}

void AppDelegate::controlTextDidEndEditing() {
  if (!_syncTextField) return;
  const SyncReading reading = readSyncField();
  if (reading.ok()) {
    updateSyncTextField(reading.seconds);
  } else {
    showSyncReading(reading);
  }
}

void AppDelegate::controlTextDidChange() { showSyncReading(readSyncField()); }

}  // namespace subconv::app
