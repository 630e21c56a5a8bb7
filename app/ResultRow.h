#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// One file of a batch in the window's result list: where it stands, what
// became of it, and the words, state and icon its row shows. Knows no widget.

#include "app/EncodingCatalogue.h"
#include "app/FilePaths.h"
#include "app/LanguagePopUp.h"
#include "converter/SaveResult.h"
#include "converter/batch/BatchPlan.h"

#include <QIcon>
#include <QList>
#include <QString>

#include <cstddef>
#include <memory>

namespace subconv::app {

// A file of the current batch that was not converted, and why.
struct FailedFile {
  QString path;    // for display
  QString reason;  // translated
};

// One file of the current (or last) batch and what became of it.
struct FileResult {
  enum class State {
    Pending,    // waiting for its turn
    Done,       // converted; `result` says how
    Skipped,    // its output existed and the user chose to skip it
    Cancelled,  // the batch was cancelled before its turn
  };
  FilePath input;
  // Where the output goes; empty when the name picks no reader and the job
  // writes nothing. The input itself when its own format is re-timed.
  FilePath output;
  // The files that output would replace, found before the batch: more than
  // one when a SAMI input is split by language.
  FilePaths existingOutputs;
  // The batch's plan and this file's place in it.
  std::shared_ptr<const BatchPlan> plan;
  std::size_t planIndex = 0;
  State state = State::Pending;
  SaveResult result;
  // The languages of a SAMI input, as its job found them.
  QList<OfferedLanguage> languages;
};

// What became of a row's file, as its row says it: the output's name with
// the detected encoding, "unchanged", a warning, "skipped", or the reason of
// a failure (translated).
QString rowResultText(const FileResult& row, const EncodingCatalogue& encodings);

// "pending", "written", "warning", "unchanged", "failed", "skipped" or
// "cancelled": the row's state for the filter and the tests.
QString rowStateName(const FileResult& row);
// The style's icon for a state; none while pending.
QIcon rowStateIcon(const QString& state);

// A failure's translated reason, naming the other file of a batch conflict,
// the languages a file has when the chosen one is missing, or the system's
// words for a failed write.
QString describeFailureOf(const SaveResult& result, const QList<OfferedLanguage>& languages);

// Every converted file that failed, with its reason, in list order.
QList<FailedFile> failedFilesOf(const QList<FileResult>& rows);

// Whether the row's file has an output to open or show: written, or left
// unchanged (then the input is its own output).
bool hasOutput(const FileResult& row);

}  // namespace subconv::app
