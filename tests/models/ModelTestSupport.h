#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Fixtures shared by the model tests: captured log lines and the small model
// classes the tests send messages to (folders and random bytes come from tests/support).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/ByteBuffer.h"
#include "kit/Log.h"
#include "models/PropertyListDescription.h"
#include "models/VQModel.h"
#include "tests/support/RandomBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace vq {
// Readable values in test failure messages.
inline void PrintTo(const Value& value, std::ostream* out) {
  *out << propertyListDescription(value, DescriptionLayout::OneLine);
}
}  // namespace vq

namespace modeltest {

using testsupport::readFile;
using testsupport::TemporaryFolder;
using testsupport::writeFile;

// Collects log lines while it lives.
class LogCapture {
 public:
  LogCapture() {
    previous_ = vq::setLogSink([this](const std::string& line) { lines_.push_back(line); });
  }
  ~LogCapture() { vq::setLogSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  std::function<void(const std::string&)> previous_;
};

using testsupport::pseudoRandomBytes;

inline vq::ByteBuffer key(std::uint8_t seed) {
  vq::ByteBuffer bytes(32);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(seed + 13 * i);
  return bytes;
}

// A model with a property of each kind the name rules care about.
class Book : public vq::VQModel {
  VQ_OBJECT(Book, vq::VQModel, vq::property<std::string>("title"), vq::property<int>("count"),
            vq::property<double>("ratio"), vq::property<bool>("done"), vq::property<signed char>("flag"),
            vq::readOnlyProperty<std::string>("serial"), vq::property<vq::Dictionary>("settings"),
            vq::property<std::string>("URL"))

 public:
  using VQModel::VQModel;
  VQ_ACCESSORS(int, count, setCount)
  VQ_ACCESSORS(std::optional<vq::Value>, title, setTitle)
};

}  // namespace modeltest
