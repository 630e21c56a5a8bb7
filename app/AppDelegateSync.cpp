#include "app/AppDelegate.h"

#include "app/AppDelegateTexts.h"

namespace subconv::app {

using namespace appdelegate;

namespace {

constexpr const char* kSyncNotAnOffset = QT_TRANSLATE_NOOP(
    "AppDelegate", "Sync: \"%1\" is not an offset; type seconds such as 1.5 or -2, or a time such as 1:30.5");
constexpr const char* kScaledSyncToolTip = QT_TRANSLATE_NOOP(
    "AppDelegate",
    "Every time is scaled and moved as Adjust Timing set it; give an offset there to type one here again");
constexpr const char* kSyncOutOfRange =
    QT_TRANSLATE_NOOP("AppDelegate", "Sync: the offset must lie between -99:59:59 and 99:59:59");

}  // namespace

SyncReading AppDelegate::timeFromString(const QString& text) const {
  return readSyncOffset(text, QLocale(), localized(kSecondsUnit));
}

SyncReading AppDelegate::readSyncField() const {
  // A scaled map's shift is no offset the user typed: the field shows the map.
  if (_scaledTiming) return SyncReading{_scaledTiming->shift, SyncReading::Problem::None};
  return _syncTextField ? timeFromString(_syncTextField->text()) : SyncReading{};
}

TimeMap AppDelegate::timeMap() const {
  if (_scaledTiming) return *_scaledTiming;
  const SyncReading reading = readSyncField();
  return TimeMap(reading.ok() ? reading.seconds : 0);
}

void AppDelegate::setTimeMap(const TimeMap& map) {
  if (map.scale == 1) {
    _scaledTiming.reset();
    if (_syncTextField && _syncTextField->isReadOnly()) {
      _syncTextField->setReadOnly(false);
      _syncTextField->setToolTip(_offsetToolTip);
    }
    updateSyncTextField(map.shift);
    return;
  }
  if (!_syncTextField) {
    _scaledTiming = map;
    return;
  }
  if (!_scaledTiming) _offsetToolTip = _syncTextField->toolTip();
  _scaledTiming = map;
  showSyncReading(SyncReading{});
  _syncTextField->setText(shortMapText(map));
  _syncTextField->setReadOnly(true);
  _syncTextField->setToolTip(localized(kScaledSyncToolTip));
}

void AppDelegate::adjustTiming() {
  if (_timingDialog) {
    _timingDialog->raise();
    return;
  }
  auto* dialog = new AdjustTimingDialog(timeMap(), localized(kSecondsUnit), _window);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // The one file selected in the list gives its first and last line.
  if (_resultListView && _resultListView->selectionModel()->selectedRows().size() <= 1 &&
      _resultListView->currentIndex().isValid()) {
    const int row = _resultListView->currentIndex().data(FileListModel::kRowRole).toInt();
    if (row >= 0 && row < _fileList->rows().size()) {
      if (auto times = AdjustTimingDialog::lineTimesOf(_fileList->rows()[row].input.toStdString()))
        dialog->setLineTimes(times->first, times->second);
    }
  }
  connect(dialog, &QDialog::accepted, this, [this, dialog] { setTimeMap(dialog->timeMap()); });
  _timingDialog = dialog;
  dialog->open();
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
  if (!_syncTextField || _scaledTiming) return;
  const SyncReading reading = readSyncField();
  if (reading.ok()) {
    updateSyncTextField(reading.seconds);
  } else {
    showSyncReading(reading);
  }
}

void AppDelegate::controlTextDidChange() {
  if (!_scaledTiming) showSyncReading(readSyncField());
}

}  // namespace subconv::app
