#pragma once
// Fixtures shared by the model tests: temporary folders, captured log lines
// and the small model classes the tests send messages to.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "kit/ByteBuffer.h"
#include "kit/Log.h"
#include "models/PropertyListDescription.h"
#include "models/VQModel.h"

namespace vq {
// Readable values in test failure messages.
inline void PrintTo(const Value& value, std::ostream* out) {
  *out << propertyListDescription(value, DescriptionLayout::OneLine);
}
}  // namespace vq

namespace modeltest {

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("subconv-models-") + std::to_string(::getpid()) + "-" + test->test_suite_name() +
                       "-" + test->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path_ = fs::temp_directory_path() / name;
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }
  std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(path_), {})); }

 private:
  fs::path path_;
};

inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline void writeFile(const fs::path& path, const vq::ByteBuffer& bytes) {
  writeFile(path, vq::stringFromByteBuffer(bytes));
}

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

// Bytes that do not compress.
inline vq::ByteBuffer pseudoRandomBytes(std::size_t count, std::uint32_t seed = 1) {
  std::mt19937 generator(seed);
  vq::ByteBuffer bytes(count);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
  return bytes;
}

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
