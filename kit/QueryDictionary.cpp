/*
 * Stores the entries in a vector in the order their names were first set, and maps each name to
 * its index there. Lookups go through the map, iteration through the vector; entries are not
 * removed or reordered, so an index stays right.
 */
#include "kit/QueryDictionary.h"

namespace vq {

QueryDictionary::QueryDictionary(std::initializer_list<Entry> entries) {
  for (const Entry& entry : entries) set(entry.first, entry.second);
}

void QueryDictionary::set(const icu::UnicodeString& name, QueryValue value) {
  // The size before appending is the index the new entry will get.
  auto [position, added] = positions_.try_emplace(name, entries_.size());
  if (added)
    entries_.emplace_back(name, std::move(value));
  else
    entries_[position->second].second = std::move(value);
}

const QueryValue* QueryDictionary::find(const icu::UnicodeString& name) const {
  auto position = positions_.find(name);
  return position == positions_.end() ? nullptr : &entries_[position->second].second;
}

QueryValue* QueryDictionary::find(const icu::UnicodeString& name) {
  auto position = positions_.find(name);
  return position == positions_.end() ? nullptr : &entries_[position->second].second;
}

bool operator==(const QueryDictionary& a, const QueryDictionary& b) {
  // With equal sizes and unique names, checking one direction is enough.
  if (a.size() != b.size()) return false;
  for (const auto& [name, value] : a) {
    const QueryValue* other = b.find(name);
    if (other == nullptr || *other != value) return false;
  }
  return true;
}

}  // namespace vq
