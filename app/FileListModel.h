#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's result list as a table: one row per file of the batch (and of
// the batches that joined it), in the order they came, with the input's name
// and what became of it. It owns the rows; rows go in a batch at a time, one
// insertion each, and a row's words are made only when a view asks for them,
// so a list of thousands costs what the visible rows cost.

#include "app/EncodingCatalogue.h"
#include "app/ResultRow.h"

#include <QAbstractTableModel>
#include <QList>

namespace subconv::app {

class FileListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { FileColumn = 0, ResultColumn = 1, ColumnCount = 2 };
  // Qt::UserRole holds a row's place in rows(), whatever view or filter
  // shows it; this role its state (rowStateName).
  static constexpr int kRowRole = Qt::UserRole;
  static constexpr int kStateRole = Qt::UserRole + 1;

  // The catalogue names detected encodings; it must outlive the model.
  explicit FileListModel(const EncodingCatalogue& encodings, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  const QList<FileResult>& rows() const { return _rows; }
  // What the row of `row` says in its result column.
  QString resultText(int row) const;

  // Appends the rows of a batch in one insertion.
  void append(const QList<FileResult>& rows);
  void clear();
  // Records what became of a row's file; views learn of it at the next
  // publishChanges, so that a bunch of outcomes repaints once.
  void setOutcome(int row, FileResult::State state, SaveResult result, QList<OfferedLanguage> languages);
  void publishChanges();

 private:
  const EncodingCatalogue& _encodings;
  QList<FileResult> _rows;
  // The rows changed since the last publishChanges; none while first > last.
  int _changedFirst = 0;
  int _changedLast = -1;
};

}  // namespace subconv::app
