#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's timing beyond an offset: an offset, a frame-rate change, or
// two sync points (the old and new time of the first and the last line),
// read with the readers the command-line tool uses, giving one time map.

#include "converter/TimeMap.h"

#include <QDialog>
#include <QString>

#include <optional>
#include <string>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace subconv::app {

class AdjustTimingDialog : public QDialog {
  Q_OBJECT

 public:
  // Opens on the case `current` is: an offset when its scale is 1, else
  // the two points it moves the first and last line to. `secondsUnit` is
  // the unit the window's Sync field writes ("sec").
  AdjustTimingDialog(const TimeMap& current, QString secondsUnit, QWidget* parent = nullptr);

  // The first and the last line's start, each filled in as a point's old
  // time and, until the user changes it, its new time.
  void setLineTimes(double first, double last);
  // The starts of the first and the last cue with text of the subtitle file
  // at `path`, read as a batch reads it; nothing when it holds no cue.
  static std::optional<std::pair<double, double>> lineTimesOf(const std::string& path);

  // The map the chosen case gives, or nothing, with the reason in problem().
  std::optional<TimeMap> chosenMap();
  QString problem() const { return problem_; }
  // After accept(): the map chosen.
  TimeMap timeMap() const { return result_; }

  // Closes only on a usable map; otherwise the reason shows in the dialog.
  void accept() override;

 private:
  std::optional<double> timeIn(QLineEdit* field, bool signedOffset);
  std::optional<double> rateIn(QComboBox* box) const;
  void showCase();

  QString secondsUnit_;
  QRadioButton* offsetButton_;
  QRadioButton* frameRateButton_;
  QRadioButton* syncPointsButton_;
  QLineEdit* offsetField_;
  QComboBox* fromRateBox_;
  QComboBox* toRateBox_;
  QLineEdit* firstOldField_;
  QLineEdit* firstNewField_;
  QLineEdit* lastOldField_;
  QLineEdit* lastNewField_;
  QLabel* problemLabel_;
  QString problem_;
  TimeMap result_;
};

// "x 0.959 + 0.0 s": a map that is more than an offset, short enough for
// the Sync field.
QString shortMapText(const TimeMap& map);

}  // namespace subconv::app
