/*
 * Builds the message texts of the two run-time errors and keeps the names they were made from, so
 * that a handler can read the parts without parsing what().
 */
#include "models/RuntimeErrors.h"

namespace vq {

UnrecognisedSelectorError::UnrecognisedSelectorError(const std::string& className, const std::string& selector)
    : std::logic_error("-[" + className + " " + selector + "]: unrecognised selector sent to instance"),
      className_(className),
      selector_(selector) {}

UndefinedKeyError::UndefinedKeyError(const std::string& className, const std::string& key)
    : std::runtime_error(className + ": no value is defined for the key \"" + key + "\""),
      className_(className),
      key_(key) {}

}  // namespace vq
