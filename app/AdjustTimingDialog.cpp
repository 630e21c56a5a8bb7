// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AdjustTimingDialog.h"

#include "app/SyncOffset.h"
#include "converter/SubtitleConverter.h"
#include "converter/TimingText.h"
#include "converter/subrip/SubRipTime.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace subconv::app {
namespace {

// The named rates, as the tool's --frame-rate takes them: the name is what
// is read, the rate in brackets only shown.
struct NamedRate {
  const char* name;
  const char* shown;
};
constexpr NamedRate kNamedRates[] = {
    {"film", "film (24)"},
    {"ntsc-film", "ntsc-film (23.976)"},
    {"pal", "pal (25)"},
    {"ntsc", "ntsc (29.97)"},
};

QComboBox* rateBox(const char* objectName, int selected) {
  auto* box = new QComboBox;
  box->setObjectName(QLatin1String(objectName));
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  for (const NamedRate& rate : kNamedRates)
    box->addItem(QString::fromLatin1(rate.shown), QString::fromLatin1(rate.name));
  box->setCurrentIndex(selected);
  return box;
}

QLineEdit* timeField(const char* objectName) {
  auto* field = new QLineEdit;
  field->setObjectName(QLatin1String(objectName));
  return field;
}

QString clockText(double seconds) {
  std::u16string text;
  appendSubRipTime(text, std::max(seconds, 0.0));
  return QString::fromStdU16String(text);
}

}  // namespace

QString shortMapText(const TimeMap& map) {
  return AdjustTimingDialog::tr("x %1 + %2 s")
      .arg(QLocale().toString(map.scale, 'f', 3), QLocale().toString(map.shift, 'f', 1));
}

AdjustTimingDialog::AdjustTimingDialog(const TimeMap& current, QString secondsUnit, QWidget* parent)
    : QDialog(parent), secondsUnit_(std::move(secondsUnit)) {
  setObjectName(QStringLiteral("adjustTimingDialog"));
  setWindowTitle(tr("Adjust Timing"));

  offsetButton_ = new QRadioButton(tr("&Offset: every line moved by the same time"));
  offsetButton_->setObjectName(QStringLiteral("offsetButton"));
  offsetField_ = timeField("offsetField");
  offsetField_->setToolTip(tr("Seconds such as 1.5 or -2, or a time such as 1:30.5; negative is earlier"));

  frameRateButton_ = new QRadioButton(tr("&Frame rate: timed for one release, shown with another"));
  frameRateButton_->setObjectName(QStringLiteral("frameRateButton"));
  fromRateBox_ = rateBox("fromRateBox", 2);
  toRateBox_ = rateBox("toRateBox", 1);
  fromRateBox_->setToolTip(
      tr("The frame rate the subtitles were timed for: a name, or a number such as 25 or "
         "24000/1001"));
  toRateBox_->setToolTip(tr("The frame rate of the video they are shown with"));

  syncPointsButton_ = new QRadioButton(tr("&Two points: the right times of the first and the last line"));
  syncPointsButton_->setObjectName(QStringLiteral("syncPointsButton"));
  firstOldField_ = timeField("firstOldField");
  firstNewField_ = timeField("firstNewField");
  lastOldField_ = timeField("lastOldField");
  lastNewField_ = timeField("lastNewField");

  auto* rates = new QFormLayout;
  rates->addRow(tr("From:"), fromRateBox_);
  rates->addRow(tr("To:"), toRateBox_);
  auto* points = new QGridLayout;
  points->addWidget(new QLabel(tr("Now shown at")), 0, 1);
  points->addWidget(new QLabel(tr("Should show at")), 0, 2);
  points->addWidget(new QLabel(tr("First line:")), 1, 0);
  points->addWidget(firstOldField_, 1, 1);
  points->addWidget(firstNewField_, 1, 2);
  points->addWidget(new QLabel(tr("Last line:")), 2, 0);
  points->addWidget(lastOldField_, 2, 1);
  points->addWidget(lastNewField_, 2, 2);

  problemLabel_ = new QLabel;
  problemLabel_->setObjectName(QStringLiteral("problemLabel"));
  problemLabel_->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
  buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &AdjustTimingDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &AdjustTimingDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(offsetButton_);
  layout->addWidget(offsetField_);
  layout->addWidget(frameRateButton_);
  layout->addLayout(rates);
  layout->addWidget(syncPointsButton_);
  layout->addLayout(points);
  layout->addWidget(problemLabel_);
  layout->addWidget(buttons);

  for (QRadioButton* button : {offsetButton_, frameRateButton_, syncPointsButton_})
    connect(button, &QRadioButton::toggled, this, &AdjustTimingDialog::showCase);
  offsetField_->setText(normalForm(current.scale == 1 ? current.shift : 0, secondsUnit_));
  if (current.scale == 1) {
    offsetButton_->setChecked(true);
  } else {
    syncPointsButton_->setChecked(true);
  }
  showCase();
}

void AdjustTimingDialog::showCase() {
  offsetField_->setEnabled(offsetButton_->isChecked());
  fromRateBox_->setEnabled(frameRateButton_->isChecked());
  toRateBox_->setEnabled(frameRateButton_->isChecked());
  for (QLineEdit* field : {firstOldField_, firstNewField_, lastOldField_, lastNewField_})
    field->setEnabled(syncPointsButton_->isChecked());
}

void AdjustTimingDialog::setLineTimes(double first, double last) {
  firstOldField_->setText(clockText(first));
  firstNewField_->setText(clockText(first));
  lastOldField_->setText(clockText(last));
  lastNewField_->setText(clockText(last));
}

std::optional<std::pair<double, double>> AdjustTimingDialog::lineTimesOf(const std::string& path) {
  const SubtitleConverter job(path, SubtitleTypeNone, 0, 0, LineDelimiterTypeUnix, 0);
  if (!job.subtitles()) return std::nullopt;
  std::optional<double> first;
  std::optional<double> last;
  for (const Subtitle& cue : *job.subtitles()) {
    if (cue.plain().isEmpty()) continue;
    if (!first) first = cue.storedStart;
    last = cue.storedStart;
  }
  if (!first) return std::nullopt;
  return std::make_pair(*first, *last);
}

std::optional<double> AdjustTimingDialog::timeIn(QLineEdit* field, bool signedOffset) {
  const SyncReading reading = readSyncOffset(field->text(), QLocale(), secondsUnit_);
  if (!reading.ok() || (!signedOffset && (reading.seconds < 0 || field->text().trimmed().isEmpty()))) {
    problem_ = signedOffset ? tr("\"%1\" is not an offset; type seconds such as 1.5 or -2, or a time such as 1:30.5")
                                  .arg(field->text().trimmed())
                            : tr("\"%1\" is not a time; type a time such as 1:02:03,500 or seconds such as 62.5")
                                  .arg(field->text().trimmed());
    return std::nullopt;
  }
  return reading.seconds;
}

std::optional<double> AdjustTimingDialog::rateIn(QComboBox* box) const {
  const QString text = box->currentText().trimmed();
  for (int i = 0; i < box->count(); ++i)
    if (box->itemText(i) == text) return readFrameRate(box->itemData(i).toString().toStdString());
  return readFrameRate(text.toStdString());
}

std::optional<TimeMap> AdjustTimingDialog::chosenMap() {
  problem_.clear();
  if (offsetButton_->isChecked()) {
    const std::optional<double> offset = timeIn(offsetField_, true);
    if (!offset) return std::nullopt;
    return TimeMap(*offset);
  }
  if (frameRateButton_->isChecked()) {
    const std::optional<double> from = rateIn(fromRateBox_);
    const std::optional<double> to = rateIn(toRateBox_);
    if (!from || !to) {
      problem_ = tr("A frame rate is a name from the list or a number such as 25, 23.976 or 24000/1001");
      return std::nullopt;
    }
    const double scale = *from / *to;
    if (!(scale >= kSmallestTimeScale && scale <= kLargestTimeScale)) {
      problem_ = tr("These frame rates change the times by more than twice");
      return std::nullopt;
    }
    return TimeMap(scale, 0);
  }
  std::vector<TimingPoint> points(2);
  const std::optional<double> firstOld = timeIn(firstOldField_, false);
  if (!firstOld) return std::nullopt;
  const std::optional<double> firstNew = timeIn(firstNewField_, false);
  if (!firstNew) return std::nullopt;
  const std::optional<double> lastOld = timeIn(lastOldField_, false);
  if (!lastOld) return std::nullopt;
  const std::optional<double> lastNew = timeIn(lastNewField_, false);
  if (!lastNew) return std::nullopt;
  points[0].oldSeconds = *firstOld;
  points[0].newSeconds = *firstNew;
  points[1].oldSeconds = *lastOld;
  points[1].newSeconds = *lastNew;
  const SyncSolution solution = solveSyncPoints(points);
  switch (solution.problem) {
    case SyncProblem::None:
      return solution.map;
    case SyncProblem::NoPoints:
    case SyncProblem::SameOldTimes:
      problem_ = tr("The first and the last line are shown at the same time now: give two different times");
      break;
    case SyncProblem::ScaleNotAbove0:
      problem_ = tr("The last line must show after the first");
      break;
    case SyncProblem::ScaleOutOfRange:
      problem_ = tr("These times change the times by more than twice");
      break;
  }
  return std::nullopt;
}

void AdjustTimingDialog::accept() {
  const std::optional<TimeMap> map = chosenMap();
  problemLabel_->setText(problem_);
  if (!map) return;
  result_ = *map;
  QDialog::accept();
}

}  // namespace subconv::app
