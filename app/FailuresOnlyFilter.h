#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The "Only failures" view of the result list: with it on, only the rows of
// files that failed pass, as they fail; off, every row does.

#include <QSortFilterProxyModel>

namespace subconv::app {

class FailuresOnlyFilter : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  bool failuresOnly() const { return _failuresOnly; }
  void setFailuresOnly(bool only);

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  bool _failuresOnly = false;
};

}  // namespace subconv::app
