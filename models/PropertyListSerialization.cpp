/*
 * Turns Value trees into property-list bytes and back, with libplist's node tree as the stage
 * between. On the way out a Writer builds the nodes and serialized() turns the finished root into
 * XML or binary. On the way in propertyListWithData picks the format by header, runs the matching
 * precheck, lets libplist parse and has a Reader convert the nodes. Both walkers go depth first
 * and leave their reason and path as they stood at the first failure, so these are read only after
 * a failure and each walker serves a single tree.
 */
#include "models/PropertyListSerialization.h"

#include <plist/plist.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "models/Object.h"
#include "models/PropertyListDescription.h"
#include "models/PropertyListPrecheck.h"

namespace vq {
namespace {

// plist_free also frees the children of a node, so a Node may own only a root or a node not yet
// attached to a parent.
struct NodeFree {
  void operator()(void* node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeFree>;

struct MallocFree {
  void operator()(void* memory) const { std::free(memory); }
};

const char* const kReadFailure = "Property list could not be read";
const char* const kWriteFailure = "Property list could not be written";

const char* formatName(PropertyListFormat format) { return format == PropertyListFormat::XML ? "XML" : "binary"; }

// Text must be UTF-8 without NUL: libplist keeps text NUL-terminated, and a
// file with broken text could not be written back.
const char* textProblem(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return "text holds a NUL character";
  // ICU takes the length as int32_t, so this has to come before the cast below.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) return "text is too long";
  UErrorCode status = U_ZERO_ERROR;
  int32_t units = 0;
  // A null destination of size 0 makes ICU decode and count without storing. For text that is not
  // empty it then reports a buffer overflow, which is expected here; only the two codes tested
  // below mean broken UTF-8.
  u_strFromUTF8(nullptr, 0, &units, text.data(), static_cast<int32_t>(text.size()), &status);
  if (status == U_INVALID_CHAR_FOUND || status == U_ILLEGAL_CHAR_FOUND) return "text is not valid UTF-8";
  return nullptr;
}

// Array positions and dictionary keys are joined alike: the parts "items", "2", "name" give
// "items.2.name". An empty path, the root, gives an empty text.
std::string joinedPath(const std::vector<std::string>& path) {
  std::string joined;
  for (const std::string& part : path) {
    if (!joined.empty()) joined += '.';
    joined += part;
  }
  return joined;
}

// libplist writes an integer as signed unless it was read as a 128-bit
// number, and only its XML reader makes those; so an unsigned value above
// INT64_MAX is built by reading it.
Node largeUnsignedNode(std::uint64_t value) {
  const std::string xml = "<plist version=\"1.0\"><integer>" + std::to_string(value) + "</integer></plist>";
  plist_t node = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &node);
  return Node(node);
}

// The other way round: a value above INT64_MAX is unsigned when its node
// differs from the plain 64-bit node of the same bits.
bool isLargeUnsigned(plist_t node, std::uint64_t value) {
  // Up to INT64_MAX the signed and unsigned readings agree, so the comparison is needed only above
  // it: the bits of 18446744073709551615 are also those of -1.
  if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
  Node plain(plist_new_uint(value));
  return plain && !plist_compare_node_value(node, plain.get());
}

// A null Node means failure throughout. Each step is pushed on path_ before its child is converted
// and popped only after success, so after a failure path_ still leads to the value that caused it.
class Writer {
 public:
  Node node(const Value& value, int depth) {
    // The root has depth 0, so a value inside 512 containers is accepted and one inside 513 is
    // refused before any further recursion.
    if (depth > kPropertyListMaximumDepth)
      return fail("nesting is deeper than " + std::to_string(kPropertyListMaximumDepth));
    if (const std::string* text = value.asString()) {
      if (const char* problem = textProblem(*text)) return fail(problem);
      // plist_new_string reads up to the first NUL, so without the check above the rest of such
      // text would be dropped.
      return Node(plist_new_string(text->c_str()));
    }
    if (const Number* number = value.asNumber()) return this->number(*number);
    if (const Date* date = value.asDate()) return this->date(*date);
    if (const ByteBuffer* data = value.asData()) {
      return Node(plist_new_data(reinterpret_cast<const char*>(data->data()), data->size()));
    }
    if (const Array* array = value.asArray()) {
      Node list(plist_new_array());
      for (std::size_t i = 0; i < array->size(); ++i) {
        path_.push_back(std::to_string(i));
        Node item = node((*array)[i], depth + 1);
        if (!item) return nullptr;
        path_.pop_back();
        // The array takes ownership of the item, hence release(): keeping it here as well would
        // free it twice.
        plist_array_append_item(list.get(), item.release());
      }
      return list;
    }
    if (const Dictionary* dictionary = value.asDictionary()) return this->dictionary(*dictionary, depth);
    const ObjectReference& object = *value.asObject();
    return fail(object ? "an object of class " + object->objectClass().name() + " is not a property-list value"
                       : "a null object is not a property-list value");
  }

  // Called by node() for nested dictionaries, which has checked the depth by then, and directly
  // with depth 0 for a top-level one. Entries are added in the map's key order.
  Node dictionary(const Dictionary& dictionary, int depth) {
    Node map(plist_new_dict());
    for (const auto& [key, item] : dictionary) {
      path_.push_back(key);
      if (const char* problem = textProblem(key)) return fail(std::string("key: ") + problem);
      Node child = node(item, depth + 1);
      if (!child) return nullptr;
      path_.pop_back();
      plist_dict_set_item(map.get(), key.c_str(), child.release());
    }
    return map;
  }

  const std::string& reason() const { return reason_; }
  std::string keyPath() const { return joinedPath(path_); }

 private:
  Node fail(std::string reason) {
    reason_ = std::move(reason);
    return nullptr;
  }

  Node number(const Number& number) {
    if (number.isBoolean()) return Node(plist_new_bool(number.boolValue() ? 1 : 0));
    if (number.isReal()) return Node(plist_new_real(number.doubleValue()));
    if (number.isUnsignedInteger()) {
      const std::uint64_t value = number.unsignedLongLongValue();
      // 9223372036854775807 still goes the plain way below; 9223372036854775808 is the first to
      // need a node read from XML.
      if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        Node large = largeUnsignedNode(value);
        return large ? std::move(large) : fail("unsigned integer could not be represented");
      }
      return Node(plist_new_uint(value));
    }
    // The cast keeps the bits: -1 is passed as 0xFFFFFFFFFFFFFFFF, which libplist writes as a
    // signed number, -1 again.
    return Node(plist_new_uint(static_cast<std::uint64_t>(number.longLongValue())));
  }

  // Dates go to the file in whole milliseconds: libplist 2.2 hands a date
  // back as seconds and truncated microseconds, which can lose a microsecond
  // on every round, while a millisecond always comes back whole.
  Node date(const Date& date) {
    const double seconds = date.timeIntervalSinceReferenceDate;
    constexpr double kLimit = 2147483647.0;  // int32 seconds
    // Both comparisons are false for NaN, so it needs the isfinite test. The bounds also keep the
    // rounding below within long long.
    if (!std::isfinite(seconds) || seconds < -kLimit - 1 || seconds > kLimit) {
      return fail("date is more than 68 years from 2001");
    }
    long long milliseconds = std::llround(seconds * 1000);
    long long whole = milliseconds / 1000, rest = milliseconds % 1000;
    // The rest is made to count forward from the whole second: -1.25 s is -1250 ms, split into -1
    // and -250, and becomes -2 s plus 750 ms.
    if (rest < 0) {
      whole -= 1;
      rest += 1000;
    }
    if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max()) {
      return fail("date is more than 68 years from 2001");
    }
    return Node(plist_new_date(static_cast<int32_t>(whole), static_cast<int32_t>(rest * 1000)));
  }

  std::string reason_;
  std::vector<std::string> path_;
};

// The mirror of Writer, with an empty optional as its failure. Nodes handed to it are borrowed:
// the caller's root owns them, and text and data are copied out before it is freed.
class Reader {
 public:
  std::optional<Value> value(plist_t node, int depth) {
    if (depth > kPropertyListMaximumDepth)
      return fail("nesting is deeper than " + std::to_string(kPropertyListMaximumDepth));
    switch (plist_get_node_type(node)) {
      case PLIST_BOOLEAN: {
        uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        return Value(Number(flag != 0));
      }
      case PLIST_UINT: {
        uint64_t bits = 0;
        plist_get_uint_val(node, &bits);
        if (isLargeUnsigned(node, bits)) return Value(Number(static_cast<unsigned long long>(bits)));
        // Bits above INT64_MAX that are not unsigned turn negative in this cast:
        // 0xFFFFFFFFFFFFFFFE becomes -2.
        return Value(Number(static_cast<long long>(bits)));
      }
      case PLIST_REAL: {
        double real = 0;
        plist_get_real_val(node, &real);
        return Value(Number(real));
      }
      case PLIST_STRING: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        // The view uses the reported length, not the first NUL, so textProblem can see a NUL
        // inside the text.
        std::string_view view(text ? text : "", text ? length : 0);
        if (const char* problem = textProblem(view)) return fail(problem);
        return Value(std::string(view));
      }
      case PLIST_DATE: {
        int32_t whole = 0, micro = 0;
        plist_get_date_val(node, &whole, &micro);
        // libplist gives a binary date before 2001 as its whole seconds
        // rounded toward zero plus the size of the fraction, in truncated
        // microseconds; the fraction is taken to the nearest millisecond,
        // the precision dates are written with.
        const double fraction = static_cast<double>(std::llround(std::abs(static_cast<double>(micro)) / 1000.0)) / 1000;
        // A stored -1.25 s arrives as whole -1 with a fraction of 250000 microseconds, or 249999
        // after truncation; both round to 0.25, which is subtracted to give -1.25.
        const double seconds = whole < 0 ? whole - fraction : whole + fraction;
        // Held to the range a date can be written back in.
        return Value(Date{std::max(seconds, static_cast<double>(std::numeric_limits<int32_t>::min()))});
      }
      case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        const auto* start = reinterpret_cast<const std::uint8_t*>(bytes);
        return Value(bytes ? ByteBuffer(start, start + length) : ByteBuffer());
      }
      case PLIST_ARRAY: {
        Array array;
        const uint32_t count = plist_array_get_size(node);
        array.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
          path_.push_back(std::to_string(i));
          std::optional<Value> item = value(plist_array_get_item(node, i), depth + 1);
          if (!item) return std::nullopt;
          path_.pop_back();
          array.push_back(std::move(*item));
        }
        return Value(std::move(array));
      }
      case PLIST_DICT:
        return dictionary(node, depth);
      default:
        return fail("holds a value that is not a property-list value (a keyed-archive identifier)");
    }
  }

  const std::string& reason() const { return reason_; }
  std::string keyPath() const { return joinedPath(path_); }

 private:
  std::optional<Value> fail(std::string reason) {
    reason_ = std::move(reason);
    return std::nullopt;
  }

  std::optional<Value> dictionary(plist_t node, int depth) {
    Dictionary dictionary;
    plist_dict_iter rawIterator = nullptr;
    plist_dict_new_iter(node, &rawIterator);
    std::unique_ptr<void, MallocFree> iterator(rawIterator);
    for (;;) {
      // Both are reset on each round, because a null item or key is what ends the loop.
      char* rawKey = nullptr;
      plist_t item = nullptr;
      plist_dict_next_item(node, iterator.get(), &rawKey, &item);
      // The key is a copy that this round has to free; the item still belongs to the dictionary
      // node.
      std::unique_ptr<char, MallocFree> key(rawKey);
      if (!item || !key) break;
      path_.emplace_back(key.get());
      if (const char* problem = textProblem(key.get())) return fail(std::string("key: ") + problem);
      std::optional<Value> child = value(item, depth + 1);
      if (!child) return std::nullopt;
      path_.pop_back();
      // Should a key come twice, the later value replaces the earlier one.
      dictionary.insert_or_assign(std::string(key.get()), std::move(*child));
    }
    return Value(std::move(dictionary));
  }

  std::string reason_;
  std::vector<std::string> path_;
};

void report(PropertyListError* error, const char* description, Dictionary userInfo) {
  if (!error) return;
  error->description = description;
  error->userInfo = std::move(userInfo);
}

std::optional<ByteBuffer> serialized(const Writer& writer, Node root, PropertyListFormat format,
                                     PropertyListError* error) {
  if (!root) {
    report(error, kWriteFailure,
           {{"Format", formatName(format)}, {"Reason", writer.reason()}, {"KeyPath", writer.keyPath()}});
    return std::nullopt;
  }
  char* bytes = nullptr;
  uint32_t length = 0;
  const bool xml = format == PropertyListFormat::XML;
  if (xml) {
    plist_to_xml(root.get(), &bytes, &length);
  } else {
    plist_to_bin(root.get(), &bytes, &length);
  }
  // The buffer came from libplist and goes back through the free function of its own format.
  // Owning it before the null test does no harm, as unique_ptr does not call its deleter on null.
  std::unique_ptr<char, void (*)(char*)> owned(bytes, xml ? &plist_to_xml_free : &plist_to_bin_free);
  if (!bytes) {
    report(error, kWriteFailure, {{"Format", formatName(format)}, {"Reason", "the serializer gave no bytes"}});
    return std::nullopt;
  }
  const auto* start = reinterpret_cast<const std::uint8_t*>(bytes);
  return ByteBuffer(start, start + length);
}

}  // namespace

std::string PropertyListError::logText() const {
  return description + ": " + propertyListDescription(userInfo, DescriptionLayout::OneLine);
}

std::optional<ByteBuffer> dataWithPropertyList(const Value& propertyList, PropertyListFormat format,
                                               PropertyListError* error) {
  Writer writer;
  Node root = writer.node(propertyList, 0);
  return serialized(writer, std::move(root), format, error);
}

std::optional<ByteBuffer> dataWithPropertyList(const Dictionary& dictionary, PropertyListFormat format,
                                               PropertyListError* error) {
  Writer writer;
  Node root = writer.dictionary(dictionary, 0);
  return serialized(writer, std::move(root), format, error);
}

std::optional<Value> propertyListWithData(const ByteBuffer& data, PropertyListFormat* format,
                                          PropertyListError* error) {
  static constexpr char kBinaryHeader[] = "bplist00";
  // The size test comes first so that memcmp does not read past short data. Eight bytes are
  // compared because the array also holds a closing NUL.
  const bool binary = data.size() >= 8 && std::memcmp(data.data(), kBinaryHeader, 8) == 0;
  // Whatever lacks the binary header is treated as XML, and the caller's format is set even when
  // reading then fails.
  const PropertyListFormat found = binary ? PropertyListFormat::Binary : PropertyListFormat::XML;
  if (format) *format = found;
  auto failure = [&](std::string reason, std::string keyPath = {}) -> std::optional<Value> {
    Dictionary details{{"Format", formatName(found)},
                       {"Length", Number(static_cast<unsigned long long>(data.size()))},
                       {"Reason", std::move(reason)}};
    if (!keyPath.empty()) details.insert_or_assign("KeyPath", std::move(keyPath));
    report(error, kReadFailure, std::move(details));
    return std::nullopt;
  };

  if (data.empty()) return failure("there are no bytes");
  // libplist takes a 32-bit length; a longer size would be cut by the cast further down.
  if (data.size() > std::numeric_limits<uint32_t>::max()) return failure("the data is longer than 4 GiB");

  if (const char* problem = binary ? binaryPropertyListProblem(data.data(), data.size())
                                   : xmlPropertyListProblem(data.data(), data.size())) {
    return failure(problem);
  }

  plist_t raw = nullptr;
  const auto* bytes = reinterpret_cast<const char*>(data.data());
  const auto length = static_cast<uint32_t>(data.size());
  if (binary) {
    plist_from_bin(bytes, length, &raw);
  } else {
    plist_from_xml(bytes, length, &raw);
  }
  Node root(raw);
  if (!root) {
    if (binary) return failure("malformed binary property list");
    const std::string_view text(bytes, length);
    return failure(text.find("<plist") == std::string_view::npos ? "neither a binary nor an XML property list"
                                                                 : "malformed XML property list");
  }
  Reader reader;
  std::optional<Value> value = reader.value(root.get(), 0);
  if (!value) return failure(reader.reason(), reader.keyPath());
  return value;
}

}  // namespace vq
