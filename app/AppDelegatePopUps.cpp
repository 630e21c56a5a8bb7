#include "app/AppDelegate.h"

#include "app/AppDelegateTexts.h"
#include "app/ChoiceSettings.h"
#include "app/ResultRow.h"

#include <QComboBox>

namespace subconv::app {

using namespace appdelegate;

namespace {

// The encodings most subtitle files come in, listed first (then every
// encoding in order): Korean users should not scroll past two hundred names.
constexpr vq::StringEncoding kCommonEncodings[] = {
    vq::kEncodingUTF8, 0x80000422, 0x80000940, 10, 0x94000100, 0x90000100,
};

}  // namespace

void AppDelegate::fillEncodingPopUp(QComboBox* popUp, const QString& firstTitle) {
  if (!popUp) return;
  const bool withFirst = !firstTitle.isEmpty();
  if (withFirst) popUp->addItem(firstTitle);
  QStringList common;
  for (vq::StringEncoding encoding : kCommonEncodings) {
    const QString name = _encodings.name(encoding);
    if (!name.isEmpty()) common << name;
  }
  if (!common.isEmpty()) {
    if (withFirst) popUp->insertSeparator(popUp->count());
    popUp->addItems(common);
    popUp->insertSeparator(popUp->count());
  }
  popUp->addItems(_encodings.sortedNames());
  // Fusion lays a non-editable pop-up out as a menu over the whole screen
  // height; a scrolled list of maxVisibleItems is what a long list needs.
  popUp->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
}

BatchArguments AppDelegate::batchArguments() const {
  BatchArguments arguments;
  if (auto title = selectedTitle(_outputTypePopUpButton)) {
    if (*title == localized(kSAMITitle)) {
      arguments.outputType = SubtitleTypeSAMI;
    } else if (*title == localized(kSubRipTitle)) {
      arguments.outputType = SubtitleTypeSubRip;
    } else if (*title == localized(kWebVttTitle)) {
      arguments.outputType = SubtitleTypeWebVTT;
    }
  }
  if (auto title = selectedTitle(_inputCharsetPopUpButton)) {
    arguments.inputEncoding = _encodings.number(*title).value_or(0);
  }
  if (auto title = selectedTitle(_outputCharsetPopUpButton)) {
    arguments.outputEncoding = _encodings.number(*title).value_or(0);
  }
  // An encoding or line ends the pop-up names apply to every file, also one
  // written in its own format; "Same as input" (or no choice) leaves it its
  // own.
  arguments.outputEncodingChosen = arguments.outputEncoding != 0;
  const auto lineDelimiter = selectedTitle(_lineDelimiterPopUpButton);
  arguments.lineDelimiter =
      lineDelimiter && *lineDelimiter == localized(kWindowsTitle) ? LineDelimiterTypeWindows : LineDelimiterTypeUnix;
  arguments.lineDelimiterChosen =
      lineDelimiter && (*lineDelimiter == localized(kWindowsTitle) || *lineDelimiter == localized(kUnixTitle));
  const SyncReading sync = readSyncField();
  arguments.sync = sync.ok() ? sync.seconds : 0;
  if (_scaledTiming) arguments.scale = _scaledTiming->scale;
  applyLanguageChoice(_languagesPopUpButton, arguments);
  arguments.keepStyling = _keepStylingCheckBox && _keepStylingCheckBox->isChecked();
  return arguments;
}

void AppDelegate::offerLanguagesOfResults() {
  QList<OfferedLanguage> found;
  for (const FileResult& row : _fileList->rows()) found += row.languages;
  offerLanguages(_languagesPopUpButton, found);
}

}  // namespace subconv::app
