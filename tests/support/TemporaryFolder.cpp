/*
 * Gives tests a private folder on disk and reads and writes files byte for byte. The constructor
 * creates the folder, the members resolve names against its path, and the destructor removes it.
 * Reading and writing go through the free functions, which also accept paths elsewhere.
 */
#include "tests/support/TemporaryFolder.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace testsupport {

TemporaryFolder::TemporaryFolder() {
  // mkdtemp gives a name no other test, process or earlier run holds, so parallel ctest runs never share a folder.
  std::string pattern = (fs::temp_directory_path() / "subconv-test-XXXXXX").string();
  // mkdtemp replaces the X's in the string itself, so pattern holds the real name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "cannot create a temporary folder");
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  // The overloads taking an error code report failures without throwing, as a destructor must not
  // let an exception escape.
  std::error_code ignored;
  for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored)) {
    // The iterator yields a folder before descending into it, so rights added here already apply
    // to the descent. Links are skipped because permissions() would follow them and could change a
    // folder outside this one.
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  // The walk does not visit the top folder itself.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::string TemporaryFolder::write(std::string_view name, std::string_view bytes) const {
  writeFile(path_ / name, bytes);
  return file(name);
}

std::string TemporaryFolder::read(std::string_view name) const { return readFile(path_ / name); }

bool TemporaryFolder::exists(std::string_view name) const { return fs::exists(path_ / name); }

std::size_t TemporaryFolder::entryCount() const {
  // Counts direct entries only: a subfolder with three files adds one.
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(path_), {}));
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Opening does not create parent folders, so a missing one ends up here too.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void writeFile(const fs::path& path, const vq::ByteBuffer& bytes) { writeFile(path, vq::stringFromByteBuffer(bytes)); }

}  // namespace testsupport
