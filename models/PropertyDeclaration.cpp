#include "models/PropertyDeclaration.h"

#include <string_view>

namespace vq {

char PropertyDeclaration::typeCode() const {
  if (attributes_.size() < 2 || attributes_[0] != 'T') return '\0';
  return attributes_[1];
}

bool PropertyDeclaration::isReadOnly() const {
  // The type comes first and may itself hold commas inside quotes
  // (T@"A,B"), so only the attributes after the closing of the type count.
  std::string_view rest(attributes_);
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= rest.size(); ++i) {
    if (i < rest.size() && rest[i] == '"') quoted = !quoted;
    if (i == rest.size() || (rest[i] == ',' && !quoted)) {
      if (start > 0 && rest.substr(start, i - start) == "R") return true;
      start = i + 1;
    }
  }
  return false;
}

}  // namespace vq
