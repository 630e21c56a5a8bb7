#pragma once

#include "converter/ConversionWarning.h"
#include "converter/SaveResult.h"

#include <string>

namespace subconv::cli {

// The engine's reasons and warnings in the user's language, for the lines
// people read; the engine itself speaks English only, and the JSON report
// keeps its words. Where the catalogue has no translation the text is the
// engine's own, byte for byte.
const char* failureReasonText(FailureReason reason);
std::string warningText(const ConversionWarning& warning);

}  // namespace subconv::cli
