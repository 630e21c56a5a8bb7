#include "cli/MessageCatalogue.h"

#include <libintl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace subconv::cli {
namespace {

constexpr const char* kDomain = "subconv";

}  // namespace

void bindMessageCatalogue() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return;
  const std::filesystem::path folder = program.parent_path().parent_path() / "share" / "locale";
  ::bindtextdomain(kDomain, folder.c_str());
  // The terminal's own encoding is the locale's; the catalogue is UTF-8.
  ::bind_textdomain_codeset(kDomain, "UTF-8");
}

const char* tr(const char* english) { return ::dgettext(kDomain, english); }

std::string trFormat(const char* pattern, std::initializer_list<std::string_view> values) {
  const std::vector<std::string_view> pieces(values);
  const std::string_view text = tr(pattern);
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}') {
      const std::size_t index = static_cast<std::size_t>(text[i + 1] - '1');
      if (index < pieces.size()) {
        result += pieces[index];
        i += 2;
        continue;
      }
    }
    result += text[i];
  }
  return result;
}

}  // namespace subconv::cli
