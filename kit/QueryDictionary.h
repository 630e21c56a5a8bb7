#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The dictionary of a query string: names mapped to one value or, for a name
// given more than once, the list of its values in order. Entries keep the
// order in which their names were first set; that is the order
// stringByHTTPParameter writes them in.

#include <unicode/unistr.h>

#include <cstddef>
#include <initializer_list>
#include <map>
#include <utility>
#include <variant>
#include <vector>

namespace vq {

using QueryValue = std::variant<icu::UnicodeString, std::vector<icu::UnicodeString>>;

class QueryDictionary {
 public:
  using Entry = std::pair<icu::UnicodeString, QueryValue>;

  QueryDictionary() = default;
  // A name given twice keeps its first place and its last value.
  QueryDictionary(std::initializer_list<Entry> entries);

  // Sets the value of `name`: a new name goes last, a known one keeps its place.
  void set(const icu::UnicodeString& name, QueryValue value);

  // The value of `name`, or null when there is none. Valid until the next set.
  const QueryValue* find(const icu::UnicodeString& name) const;
  QueryValue* find(const icu::UnicodeString& name);

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  // Dictionaries are equal when they map the same names to the same values,
  // whatever their order.
  friend bool operator==(const QueryDictionary& a, const QueryDictionary& b);

 private:
  std::vector<Entry> entries_;
  std::map<icu::UnicodeString, std::size_t> positions_;
};

}  // namespace vq
