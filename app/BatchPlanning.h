#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// A batch before it starts: its plan (where every output goes, which files
// it refuses) and the rows of the window's list it gives, with the files
// each row's output would replace. It reads the file system and knows no
// widget, so that it runs on a worker while the window stays responsive.

#include "app/BatchArguments.h"
#include "app/FilePaths.h"
#include "app/ResultRow.h"

#include <QList>

namespace subconv::app {

struct PlannedRows {
  // One row per path, in their order, pending (a refused file carries its
  // refusal in its plan).
  QList<FileResult> rows;
  // The rows whose outputs would replace existing files, and the rows that
  // would re-time their originals in place: each asked about before the
  // batch starts.
  QList<int> replacing;
  QList<int> retiming;
};

PlannedRows planRows(const FilePaths& paths, const BatchArguments& arguments);

}  // namespace subconv::app
