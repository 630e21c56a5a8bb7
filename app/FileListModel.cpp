#include "app/FileListModel.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace subconv::app {
namespace {

// The column titles, in the context of the form that named them first.
constexpr const char* kFileHeader = QT_TRANSLATE_NOOP("MainWindow", "File");
constexpr const char* kResultHeader = QT_TRANSLATE_NOOP("MainWindow", "Result");

}  // namespace

FileListModel::FileListModel(const EncodingCatalogue& encodings, QObject* parent)
    : QAbstractTableModel(parent), _encodings(encodings) {}

int FileListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(_rows.size());
}

int FileListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString FileListModel::resultText(int row) const { return rowResultText(_rows[row], _encodings); }

QVariant FileListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= _rows.size()) return {};
  const FileResult& row = _rows[index.row()];
  switch (role) {
    case kRowRole:
      return index.row();
    case kStateRole:
      return rowStateName(row);
    case Qt::DecorationRole:
      return index.column() == FileColumn ? QVariant(rowStateIcon(rowStateName(row))) : QVariant();
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      if (index.column() == ResultColumn) return resultText(index.row());
      return role == Qt::DisplayRole ? displayFileName(row.input) : displayPath(row.input);
    default:
      return {};
  }
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section == FileColumn) return QCoreApplication::translate("MainWindow", kFileHeader);
  if (section == ResultColumn) return QCoreApplication::translate("MainWindow", kResultHeader);
  return {};
}

void FileListModel::append(const QList<FileResult>& rows) {
  if (rows.isEmpty()) return;
  const int first = static_cast<int>(_rows.size());
  beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
  _rows += rows;
  endInsertRows();
}

void FileListModel::clear() {
  beginResetModel();
  _rows.clear();
  _changedFirst = 0;
  _changedLast = -1;
  endResetModel();
}

void FileListModel::setOutcome(int row, FileResult::State state, SaveResult result, QList<OfferedLanguage> languages) {
  FileResult& changed = _rows[row];
  changed.state = state;
  changed.result = std::move(result);
  changed.languages = std::move(languages);
  if (_changedFirst > _changedLast) {
    _changedFirst = _changedLast = row;
  } else {
    _changedFirst = std::min(_changedFirst, row);
    _changedLast = std::max(_changedLast, row);
  }
}

void FileListModel::publishChanges() {
  if (_changedFirst > _changedLast) return;
  // Workers finish rows nearly in order: one span covers a bunch.
  emit dataChanged(index(_changedFirst, 0), index(_changedLast, ColumnCount - 1));
  _changedFirst = 0;
  _changedLast = -1;
}

}  // namespace subconv::app
