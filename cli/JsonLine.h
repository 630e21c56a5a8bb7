#pragma once
// A writer for one JSON object on one line, for the tool's --json report.
// It only writes; fields appear in the order they are added.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace subconv::cli {

// `text` as a JSON string literal, quotes included. Quotes, backslashes and
// control characters (U+0000 to U+001F and U+007F) are escaped. Bytes that
// are not well-formed UTF-8 (file names on Linux may hold any byte) are each
// replaced by U+FFFD, so the line is always valid UTF-8 JSON.
std::string jsonString(std::string_view text);

class JsonLine {
 public:
  JsonLine& string(std::string_view key, std::string_view value);
  // Absent values are written as null.
  JsonLine& stringOrNull(std::string_view key, const std::optional<std::string>& value);
  JsonLine& numberOrNull(std::string_view key, const std::optional<std::uint64_t>& value);
  JsonLine& strings(std::string_view key, const std::vector<std::string>& values);
  // An array of objects, each as line() gives it.
  JsonLine& objects(std::string_view key, const std::vector<JsonLine>& values);
  // "{...}", without a line end.
  std::string line() const { return "{" + body_ + "}"; }

 private:
  void key(std::string_view name);
  std::string body_;
};

}  // namespace subconv::cli
