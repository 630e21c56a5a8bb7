#include "app/FailuresOnlyFilter.h"

#include "app/FileListModel.h"

namespace subconv::app {

void FailuresOnlyFilter::setFailuresOnly(bool only) {
  if (only == _failuresOnly) return;
  _failuresOnly = only;
  invalidateRowsFilter();
}

bool FailuresOnlyFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  if (!_failuresOnly) return true;
  return sourceModel()->index(sourceRow, 0, sourceParent).data(FileListModel::kStateRole).toString() == u"failed";
}

}  // namespace subconv::app
