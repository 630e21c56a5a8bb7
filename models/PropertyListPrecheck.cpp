#include "models/PropertyListPrecheck.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "models/PropertyListSerialization.h"

namespace vq {
namespace {

constexpr std::size_t kHeaderLength = 8;  // "bplist00"
constexpr std::size_t kTrailerLength = 32;

const char* const kNULText = "text holds a NUL character";
const char* const kTooDeep = "nesting is deeper than 512";
const char* const kTooMany = "shared references stand for more than 1048576 values";
const char* const kCycle = "a container holds itself";

static_assert(kPropertyListMaximumDepth == 512 && kPropertyListMaximumValues == 1048576,
              "keep the reasons in step with the limits");

std::uint64_t bigEndian(const std::uint8_t* bytes, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

// One object of a binary list as far as the checks need it.
struct ObjectFrame {
  unsigned type = 0;           // the marker's high nibble
  std::uint64_t count = 0;     // text units, or entries of a container
  std::uint64_t contents = 0;  // where the text or the references start
  bool framed = false;         // count and contents lie inside the data
};

class BinaryList {
 public:
  BinaryList(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool readTrailer() {
    if (size_ < kHeaderLength + kTrailerLength) return false;
    const std::uint8_t* trailer = data_ + size_ - kTrailerLength;
    offsetSize_ = trailer[6];
    referenceSize_ = trailer[7];
    objects_ = bigEndian(trailer + 8, 8);
    top_ = bigEndian(trailer + 16, 8);
    table_ = bigEndian(trailer + 24, 8);
    const std::size_t tableEnd = size_ - kTrailerLength;
    if (offsetSize_ < 1 || offsetSize_ > 8 || referenceSize_ < 1 || referenceSize_ > 8) return false;
    if (table_ < kHeaderLength || table_ >= tableEnd) return false;
    return objects_ <= (tableEnd - table_) / offsetSize_ && top_ < objects_;
  }

  std::uint64_t objects() const { return objects_; }
  std::uint64_t top() const { return top_; }

  ObjectFrame frame(std::uint64_t index) const {
    ObjectFrame frame;
    const std::uint64_t offset = bigEndian(data_ + table_ + index * offsetSize_, offsetSize_);
    if (offset < kHeaderLength || offset >= size_) return frame;
    frame.type = data_[offset] >> 4;
    frame.count = data_[offset] & 0xf;
    std::uint64_t position = offset + 1;
    if (frame.count == 0xf) {  // the count follows as an integer object
      if (position >= size_ || (data_[position] >> 4) != 0x1 || (data_[position] & 0xf) > 3) return frame;
      const std::size_t bytes = std::size_t{1} << (data_[position] & 0xf);
      if (bytes > size_ - position - 1) return frame;
      frame.count = bigEndian(data_ + position + 1, bytes);
      position += 1 + bytes;
    }
    frame.contents = position;
    const std::uint64_t unit = unitSize(frame.type);
    frame.framed = unit == 0 || frame.count <= (size_ - position) / unit;
    return frame;
  }

  bool textHoldsNUL(const ObjectFrame& frame) const {
    if (!frame.framed || (frame.type != 0x5 && frame.type != 0x6)) return false;
    const std::uint64_t unit = unitSize(frame.type);
    for (std::uint64_t i = 0; i < frame.count; ++i) {
      const std::uint8_t* at = data_ + frame.contents + i * unit;
      if (at[0] == 0 && (unit == 1 || at[1] == 0)) return true;
    }
    return false;
  }

  static bool isContainer(unsigned type) { return type == 0xa || type == 0xc || type == 0xd; }

  // The references of a framed container: a dictionary's keys, then its values.
  std::uint64_t references(const ObjectFrame& frame) const { return frame.type == 0xd ? 2 * frame.count : frame.count; }
  std::uint64_t reference(const ObjectFrame& frame, std::uint64_t i) const {
    return bigEndian(data_ + frame.contents + i * referenceSize_, referenceSize_);
  }

 private:
  // Bytes per counted unit: ASCII text, UTF-16 text, or references.
  std::uint64_t unitSize(unsigned type) const {
    if (type == 0x5) return 1;
    if (type == 0x6) return 2;
    if (type == 0xa || type == 0xc) return referenceSize_;
    if (type == 0xd) return 2 * std::uint64_t{referenceSize_};
    return 0;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t offsetSize_ = 0, referenceSize_ = 0;
  std::uint64_t objects_ = 0, top_ = 0, table_ = 0;
};

}  // namespace

const char* binaryPropertyListProblem(const std::uint8_t* data, std::size_t size) {
  BinaryList list(data, size);
  if (!list.readTrailer()) return nullptr;

  // Every text object, reachable or not: libplist may hand any of them over.
  for (std::uint64_t i = 0; i < list.objects(); ++i) {
    if (list.textHoldsNUL(list.frame(i))) return kNULText;
  }

  // The values the top object stands for once every reference is copied, and
  // how deep they nest, found depth first without recursion. Each object's
  // totals are kept, so that shared objects are measured once.
  enum class State : std::uint8_t { kUnseen, kOpen, kDone };
  std::vector<State> state(list.objects(), State::kUnseen);
  std::vector<std::uint64_t> values(list.objects(), 1);
  std::vector<std::uint32_t> height(list.objects(), 0);  // levels below the object
  struct Step {
    std::uint64_t object;
    ObjectFrame frame;
    std::uint64_t next = 0;  // the next reference to follow
  };
  std::vector<Step> path;
  // Adds a measured child to its parent's totals. The child was reached from
  // the end of the path, so its values lie path.size() levels below the top.
  auto add = [&](std::uint64_t parent, std::uint64_t child) -> const char* {
    values[parent] += values[child];
    if (values[parent] > kPropertyListMaximumValues) return kTooMany;
    if (path.size() + height[child] > static_cast<std::size_t>(kPropertyListMaximumDepth)) return kTooDeep;
    if (height[child] + 1 > height[parent]) height[parent] = height[child] + 1;
    return nullptr;
  };
  auto open = [&](std::uint64_t object) -> const char* {
    state[object] = State::kOpen;
    path.push_back({object, list.frame(object)});
    if (path.size() > static_cast<std::size_t>(kPropertyListMaximumDepth) + 1) return kTooDeep;
    return nullptr;
  };
  if (const char* problem = open(list.top())) return problem;
  while (!path.empty()) {
    Step& step = path.back();
    const bool container = step.frame.framed && BinaryList::isContainer(step.frame.type);
    if (container && step.next < list.references(step.frame)) {
      const std::uint64_t child = list.reference(step.frame, step.next++);
      if (child >= list.objects()) continue;  // libplist refuses it
      const char* problem = state[child] == State::kOpen   ? kCycle
                            : state[child] == State::kDone ? add(step.object, child)
                                                           : open(child);
      if (problem) return problem;
      continue;
    }
    const std::uint64_t object = step.object;
    path.pop_back();
    state[object] = State::kDone;
    if (!path.empty()) {
      if (const char* problem = add(path.back().object, object)) return problem;
    }
  }
  return nullptr;
}

const char* xmlPropertyListProblem(const std::uint8_t* data, std::size_t size) {
  if (std::memchr(data, 0, size)) return kNULText;
  // Counts container tags only; text cannot hold a raw "<".
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  long depth = 0;
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    const bool closing = at + 1 < size && text[at + 1] == '/';
    const std::string_view name = text.substr(at + (closing ? 2 : 1));
    const std::size_t length = name.starts_with("array") ? 5 : name.starts_with("dict") ? 4 : 0;
    if (length == 0 || length >= name.size()) continue;
    const char after = name[length];
    if (after != '>' && after != '/' && after != ' ' && after != '\t' && after != '\n' && after != '\r') continue;
    const std::size_t end = text.find('>', at);
    if (closing) {
      --depth;
    } else if (end != std::string_view::npos && text[end - 1] != '/' && ++depth > kPropertyListMaximumDepth + 1) {
      return kTooDeep;
    }
  }
  return nullptr;
}

}  // namespace vq
