#include "kit/FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace vq {
namespace {

WriteOutcome failure(const std::string& what, int error, WriteProblem problem = WriteProblem::System) {
  return {false, what + ": " + std::strerror(error), problem};
}

WriteOutcome refusal(const std::string& what, const char* why, WriteProblem problem) {
  return {false, what + ": " + why, problem};
}

// The temporary files being filled, for the signal handler. A slot holds a
// path the handler may unlink at any moment; whoever takes the pointer out
// of the slot owns it, so the handler never reads freed memory (a writer
// whose path the handler took leaves it be: the process is ending).
constexpr std::size_t kTemporarySlots = 1024;
std::array<std::atomic<char*>, kTemporarySlots> gTemporaryPaths{};
static_assert(std::atomic<char*>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// Set by the handler before it looks at the slots. A writer announces in
// gCreating that it is between listing a name and creating the file, and
// the handler waits for that to finish, so no file appears after its sweep.
std::atomic<bool> gEnding{false};
std::atomic<int> gCreating{0};

// deferSignalEnding: the handler notes the first signal here and returns.
std::atomic<bool> gDeferred{false};
std::atomic<int> gEndingSignal{0};

class ListedTemporary {
 public:
  explicit ListedTemporary(const std::string& path) : path_(new char[path.size() + 1]) {
    std::memcpy(path_, path.c_str(), path.size() + 1);
    for (;;) {
      for (std::atomic<char*>& slot : gTemporaryPaths) {
        char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, path_)) {
          slot_ = &slot;
          return;
        }
      }
      std::this_thread::yield();  // more writers than slots: one finishes soon
    }
  }
  ~ListedTemporary() {
    char* mine = path_;
    if (slot_->compare_exchange_strong(mine, nullptr)) delete[] path_;
  }
  ListedTemporary(const ListedTemporary&) = delete;
  ListedTemporary& operator=(const ListedTemporary&) = delete;

 private:
  char* path_;
  std::atomic<char*>* slot_ = nullptr;
};

extern "C" void removeTemporariesAndEnd(int signal) {
  int none = 0;
  if (gDeferred.load() && gEndingSignal.compare_exchange_strong(none, signal)) {
    // Writes stop here; the caller ends the process once its work is told.
    gEnding.store(true);
    return;
  }
  gEnding.store(true);
  // Bounded: the writer may be the very thread this handler interrupted.
  for (int wait = 0; wait < 200 && gCreating.load() > 0; ++wait) {
    struct timespec pause {
      0, 1000000
    };
    ::nanosleep(&pause, nullptr);
  }
  for (std::atomic<char*>& slot : gTemporaryPaths) {
    if (char* path = slot.exchange(nullptr)) ::unlink(path);
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  ::sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  // Blocked until this handler returns, then delivered with the default
  // action, so the process ends the way the sender meant.
  ::raise(signal);
}

constexpr char kTemporaryLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kTemporaryPrefix = ".subconv-";
constexpr std::size_t kTemporaryRandomLetters = 6;

std::string temporaryName() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kTemporaryLetters - 2);
  std::string name(kTemporaryPrefix);
  for (std::size_t i = 0; i < kTemporaryRandomLetters; ++i) name.push_back(kTemporaryLetters[pick(generator)]);
  return name;
}

struct Temporary {
  int fd = -1;
  std::string path;
  std::unique_ptr<ListedTemporary> listing;
};

// A new, empty, listed temporary file in `folder` with the permission bits
// `mode` (less the umask), or the errno.
int createTemporary(const std::string& folder, Temporary& temporary, mode_t mode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = (folder == "/" ? "" : folder) + "/" + temporaryName();
    gCreating.fetch_add(1);
    if (gEnding.load()) {
      gCreating.fetch_sub(1);
      return EINTR;
    }
    auto listing = std::make_unique<ListedTemporary>(path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    const int error = errno;
    gCreating.fetch_sub(1);
    if (fd >= 0) {
      // Held while the file is filled, so that another run sweeping old
      // temporaries away knows this one is still being written. A file
      // system without locks only loses that second sign; age still counts.
      ::flock(fd, LOCK_EX | LOCK_NB);
      temporary = {fd, std::move(path), std::move(listing)};
      return 0;
    }
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

constexpr const char* kAccessACL = "system.posix_acl_access";

// The names of the extended attributes of the file at `path` (a link is
// not followed); empty when it has none or the file system keeps none.
std::vector<std::string> attributeNames(const char* path) {
  std::vector<char> list;
  for (int attempt = 0; attempt < 4; ++attempt) {
    const ssize_t size = ::llistxattr(path, nullptr, 0);
    if (size <= 0) return {};
    list.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::llistxattr(path, list.data(), list.size());
    if (got >= 0) {
      list.resize(static_cast<std::size_t>(got));
      break;
    }
    if (errno != ERANGE) return {};  // ERANGE: the list grew meanwhile
    list.clear();
  }
  std::vector<std::string> names;
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t end = std::find(list.begin() + static_cast<std::ptrdiff_t>(at), list.end(), '\0') - list.begin();
    if (end > at) names.emplace_back(list.data() + at, end - at);
    at = end + 1;
  }
  return names;
}

// Gives the file open as `fd` the access ACL and the extended attributes
// of the file at `path`, which it is about to replace, as cp -a does. Any
// the file system or the process cannot set (security.*, trusted.*, a file
// system without attributes) stay behind: the replacement then has what a
// replacement had before, and the bytes matter more. An ACL the temporary
// file took from its folder's default goes when the old file had none.
void copyExtendedAttributes(const std::string& path, int fd) {
  const std::vector<std::string> names = attributeNames(path.c_str());
  bool hadAccessACL = false;
  std::vector<char> value;
  for (const std::string& name : names) {
    if (name == kAccessACL) hadAccessACL = true;
    const ssize_t size = ::lgetxattr(path.c_str(), name.c_str(), nullptr, 0);
    if (size < 0) continue;
    value.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
    if (got < 0) continue;
    ::fsetxattr(fd, name.c_str(), value.data(), static_cast<std::size_t>(got), 0);
  }
  if (!hadAccessACL) ::fremovexattr(fd, kAccessACL);
}

bool isTemporaryName(std::string_view name) {
  if (name.size() != kTemporaryPrefix.size() + kTemporaryRandomLetters || !name.starts_with(kTemporaryPrefix))
    return false;
  const std::string_view letters(kTemporaryLetters, sizeof kTemporaryLetters - 1);
  return name.substr(kTemporaryPrefix.size()).find_first_not_of(letters) == std::string_view::npos;
}

// Sweeps each folder once per process, at its first file written: the
// debris of a killed run is found by the next run that writes there.
void sweepFolderOnce(const std::string& folder) {
  static std::mutex guard;
  static std::set<std::string> swept;
  {
    std::lock_guard<std::mutex> lock(guard);
    if (!swept.insert(folder).second) return;
  }
  removeStaleTemporaries(folder);
}

}  // namespace

namespace {

// Opens a regular file of at most `limit` bytes for reading, as
// readRegularFile describes: the descriptor and the size it has now, or the
// problem.
struct OpenedFile {
  int fd = -1;
  std::size_t size = 0;
  ReadProblem problem = ReadProblem::None;
  int error = 0;  // errno of an Unreadable
};

// `followLinks` false: a link, even to a regular file, is NotRegularFile.
OpenedFile openRegularFile(const std::string& path, std::uint64_t limit, PriorLook look, bool followLinks = true) {
  struct stat info {};
  if (look != PriorLook::RegularFile) {
    if ((followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0)
      return {-1, 0, ReadProblem::Unreadable, errno};
    if (!S_ISREG(info.st_mode)) return {-1, 0, ReadProblem::NotRegularFile};
  }
  // Without O_NONBLOCK a FIFO put in the file's place since would block here.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW));
  if (fd < 0 && errno == ELOOP && !followLinks) return {-1, 0, ReadProblem::NotRegularFile};
  if (fd < 0) return {-1, 0, ReadProblem::Unreadable, errno};
  ReadProblem problem = ReadProblem::None;
  int error = 0;
  if (::fstat(fd, &info) != 0) {
    problem = ReadProblem::Unreadable;
    error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    problem = ReadProblem::NotRegularFile;
  } else if (static_cast<std::uint64_t>(info.st_size) > limit) {
    problem = ReadProblem::TooLarge;
  }
  if (problem != ReadProblem::None) {
    ::close(fd);
    return {-1, 0, problem, error};
  }
  return {fd, static_cast<std::size_t>(info.st_size), ReadProblem::None};
}

// The whole of a file openRegularFile opened (and the descriptor closed).
ReadOutcome readOpenedFile(const OpenedFile& file, std::uint64_t limit) {
  if (file.problem != ReadProblem::None) return {std::nullopt, file.problem, file.error};
  const int fd = file.fd;
  auto done = [fd](ReadProblem problem, int error = 0) -> ReadOutcome {
    ::close(fd);
    return {std::nullopt, problem, error};
  };
  const std::size_t size = file.size;
  std::string bytes;
  bytes.reserve(size);
  char buffer[1 << 16];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return done(ReadProblem::Unreadable, errno);
    }
    if (got == 0) break;
    // A file growing while it is read is held to the same limit.
    if (bytes.size() + static_cast<std::uint64_t>(got) > limit) return done(ReadProblem::TooLarge);
    bytes.append(buffer, static_cast<size_t>(got));
    // A regular file's read comes short at its end, and one that reaches the
    // size just seen is taken as the end, sparing a read that finds nothing.
    // One that comes short early (some network file systems) is read on.
    if (static_cast<std::size_t>(got) < sizeof buffer && bytes.size() == size) break;
  }
  ::close(fd);
  return {std::move(bytes), ReadProblem::None};
}

}  // namespace

ReadOutcome readRegularFile(const std::string& path, std::uint64_t limit, PriorLook look) {
  return readOpenedFile(openRegularFile(path, limit, look), limit);
}

ReadOutcome readPrivateFile(const std::string& path, std::uint64_t limit) {
  return readOpenedFile(openRegularFile(path, limit, PriorLook::None, false), limit);
}

ReadProblem readRegularFileInto(const std::string& path, const std::function<char*(std::size_t size)>& place,
                                std::size_t& count, std::uint64_t limit, PriorLook look, int* systemError) {
  count = 0;
  const OpenedFile file = openRegularFile(path, limit, look);
  if (systemError) *systemError = file.error;
  if (file.problem != ReadProblem::None) return file.problem;
  const int fd = file.fd;
  auto done = [fd, systemError](ReadProblem problem, int error = 0) {
    ::close(fd);
    if (systemError) *systemError = error;
    return problem;
  };
  const std::size_t size = file.size;
  char* to = place(size);
  if (!to) return done(ReadProblem::Unreadable);
  // The size just seen is the end, as for readRegularFile; a read that comes
  // short early is read on.
  while (count < size) {
    ssize_t got = ::read(fd, to + count, std::min<std::size_t>(size - count, std::size_t{1} << 20));
    if (got < 0) {
      if (errno == EINTR) continue;
      return done(ReadProblem::Unreadable, errno);
    }
    if (got == 0) break;  // shrunk since: what is there is the file
    count += static_cast<std::size_t>(got);
  }
  return done(ReadProblem::None);
}

std::optional<std::string> readFileBytes(const std::string& path) { return readRegularFile(path).bytes; }

struct AtomicFileWriter::State {
  std::string path;
  std::string folder;  // the folder of path, where the temporary is made
  struct stat existing {};
  bool present = false;
  bool replacingFile = false;
  mode_t mode = 0;
  bool lookAtCommit = false;  // the caller saw the name free: the rename must not replace anything
  WriteRules rules;
  Temporary temporary;
  std::optional<WriteOutcome> failure;  // the first failure; the temporary file is gone by then
  bool committed = false;

  // Looks at what is at `path` and decides whether and how it may be
  // replaced; the failure when it may not.
  std::optional<WriteOutcome> judgeTarget();

  void abandon(WriteOutcome outcome) {
    ::close(temporary.fd);
    ::unlink(temporary.path.c_str());
    temporary.fd = -1;
    temporary.listing.reset();
    failure = std::move(outcome);
  }
};

std::optional<WriteOutcome> AtomicFileWriter::State::judgeTarget() {
  // lstat: a link is judged as itself, since the rename replaces the link.
  present = ::lstat(path.c_str(), &existing) == 0;
  replacingFile = present && S_ISREG(existing.st_mode);
  if (present && S_ISDIR(existing.st_mode)) return vq::failure(path, EISDIR);
  if (present && !replacingFile && rules.leaveLinks)
    return vq::refusal(path, "not a regular file, left alone", WriteProblem::NotRegularFile);
  if (present && !replacingFile && !S_ISLNK(existing.st_mode))
    return vq::refusal(path, "not a regular file, left alone", WriteProblem::NotRegularFile);
  if (replacingFile) {
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
      return vq::refusal(path, "the file is read-only", WriteProblem::ReadOnly);
    mode = rules.mode ? static_cast<mode_t>(*rules.mode) : existing.st_mode & 07777;
  }
  return std::nullopt;
}

AtomicFileWriter::AtomicFileWriter(const std::string& path, PriorLook look) : AtomicFileWriter(path, look, {}) {}

AtomicFileWriter::AtomicFileWriter(const std::string& path, PriorLook look, const WriteRules& rules)
    : state_(new State) {
  State& s = *state_;
  s.path = path;
  s.rules = rules;
  // The umask, or the folder's default ACL where it has one, takes from
  // these what it takes, as for any program's new file: handing the kernel
  // bits already less the umask would narrow a default ACL's mask.
  s.mode = rules.mode ? static_cast<mode_t>(*rules.mode) : 0666;
  s.lookAtCommit = look == PriorLook::Free;
  if (!s.lookAtCommit) {
    s.failure = s.judgeTarget();
    if (s.failure) return;
  }

  std::string::size_type slash = path.rfind('/');
  const std::string& folder = s.folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  // A new file is made with its permissions at once; a replacement starts
  // private and takes the old file's owner, bits and attributes before it
  // is renamed into place. A private new file stays private whatever the
  // folder's default ACL says.
  if (int error = createTemporary(folder, s.temporary, s.replacingFile ? 0600 : s.mode)) {
    s.failure = failure(path, error);
  } else if (!s.replacingFile && rules.mode) {
    ::fremovexattr(s.temporary.fd, kAccessACL);
    ::fchmod(s.temporary.fd, s.mode);
  }
}

std::optional<WriteOutcome> AtomicFileWriter::refusal(const std::string& path) {
  State s;
  s.path = path;
  if (std::optional<WriteOutcome> refused = s.judgeTarget()) return refused;
  const std::string::size_type slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0 && errno != ENOENT)
    return vq::failure(path, errno);
  return std::nullopt;
}

AtomicFileWriter::~AtomicFileWriter() {
  if (!state_->failure && !state_->committed) state_->abandon({});
  delete state_;
}

bool AtomicFileWriter::write(std::string_view bytes) {
  State& s = *state_;
  if (s.failure || s.committed) return false;
  size_t written = 0;
  while (written < bytes.size()) {
    ssize_t put = ::write(s.temporary.fd, bytes.data() + written, bytes.size() - written);
    if (put < 0) {
      if (errno == EINTR) continue;
      s.abandon(failure(s.path, errno));
      return false;
    }
    written += static_cast<size_t>(put);
  }
  return true;
}

WriteOutcome AtomicFileWriter::commit() {
  State& s = *state_;
  if (s.failure) return *s.failure;
  if (s.committed) return {true, {}, WriteProblem::None};
  // A run told to end commits nothing more: what it reports written is
  // exactly what was renamed into place.
  if (gEnding.load()) {
    s.abandon(failure(s.path, EINTR));
    return *s.failure;
  }
  const int fd = s.temporary.fd;
  const std::string& path = s.path;
  if (s.lookAtCommit) {
    // Renamed while still open: should the name be taken after all, the
    // file is at hand to be judged and made like the one it replaces.
    if (::renameat2(AT_FDCWD, s.temporary.path.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
      const int closed = ::close(fd);
      const int error = errno;
      s.temporary.fd = -1;
      s.temporary.listing.reset();
      if (closed != 0) {
        // The bytes may not all have reached the file; the name was free,
        // so taking the file away again loses nothing.
        ::unlink(path.c_str());
        s.failure = failure(path, error);
        return *s.failure;
      }
      s.committed = true;
      sweepFolderOnce(s.folder);
      return {true, {}, WriteProblem::None};
    }
    // EINVAL: the file system cannot rename without replacing.
    if (errno != EEXIST && errno != EINVAL) {
      s.abandon(failure(path, errno));
      return *s.failure;
    }
    if (std::optional<WriteOutcome> refused = s.judgeTarget()) {
      s.abandon(std::move(*refused));
      return *s.failure;
    }
  }
  if (s.replacingFile) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) {
      s.abandon(failure(path, errno));
      return *s.failure;
    }
    // Someone else's file stays theirs, or is not replaced at all: a file
    // its owner can no longer read would be as bad as a lost one.
    if ((made.st_uid != s.existing.st_uid || made.st_gid != s.existing.st_gid) &&
        ::fchown(fd, s.existing.st_uid, s.existing.st_gid) != 0) {
      const int error = errno;
      s.abandon({false, path + ": cannot keep the file's owner and group: " + std::strerror(error),
                 WriteProblem::OwnerNotKept});
      return *s.failure;
    }
  }
  // After fchown, which may clear the set-user-ID and set-group-ID bits.
  if (s.replacingFile && ::fchmod(fd, s.mode) != 0) {
    s.abandon(failure(path, errno));
    return *s.failure;
  }
  // After fchmod, which would set the ACL's mask from the group bits. A
  // file made private keeps no ACL that could open it to others.
  if (s.replacingFile) {
    if (s.rules.mode) {
      ::fremovexattr(fd, kAccessACL);
    } else {
      copyExtendedAttributes(path, fd);
    }
  }
  // Before a file is replaced its successor must be on disk, or a crash could
  // leave neither. A new file has no predecessor to lose, so it skips the wait.
  if (s.present && ::fsync(fd) != 0) {
    s.abandon(failure(path, errno));
    return *s.failure;
  }
  const int closed = ::close(fd);
  s.temporary.fd = -1;
  if (closed != 0 || ::rename(s.temporary.path.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(s.temporary.path.c_str());
    s.temporary.listing.reset();
    s.failure = failure(path, error);
    return *s.failure;
  }
  s.temporary.listing.reset();
  s.committed = true;
  sweepFolderOnce(s.folder);
  return {true, {}, WriteProblem::None};
}

WriteOutcome writeFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFileWriter writer(path);
  writer.write(bytes);
  return writer.commit();
}

WriteOutcome writePrivateFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFileWriter writer(path, PriorLook::None, WriteRules{true, 0600});
  writer.write(bytes);
  return writer.commit();
}

std::size_t removeStaleTemporaries(const std::string& folder, long olderThanSeconds) {
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return 0;
  DIR* entries = ::fdopendir(folderFd);
  if (!entries) {
    ::close(folderFd);
    return 0;
  }
  const time_t now = ::time(nullptr);
  const uid_t user = ::geteuid();
  std::size_t removed = 0;
  while (const dirent* entry = ::readdir(entries)) {
    if (!isTemporaryName(entry->d_name)) continue;
    struct stat named {};
    if (::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
        named.st_uid != user || named.st_nlink != 1 || now - named.st_mtime <= olderThanSeconds)
      continue;
    const int fd = ::openat(folderFd, entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) continue;
    struct stat held {};
    // A writer still filling it holds the lock, whatever the file's age;
    // the name must still be the file looked at and locked.
    if (::fstat(fd, &held) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino && ::unlinkat(folderFd, entry->d_name, 0) == 0)
      ++removed;
    ::close(fd);
  }
  ::closedir(entries);
  return removed;
}

void deferSignalEnding() { gDeferred.store(true); }

int endingSignal() { return gEndingSignal.load(); }

void reopenWrites() {
  if (gEndingSignal.load() != 0) gEnding.store(false);
}

void endBySignal(int signal) {
  gDeferred.store(false);
  removeTemporariesAndEnd(signal);
  std::_Exit(128 + signal);  // only if the signal's default action is to go on
}

void removeTemporaryFilesOnSignals() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous {};
    if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = removeTemporariesAndEnd;
    ::sigemptyset(&action.sa_mask);
    // Every one of the three is held off while the handler sweeps.
    for (int other : {SIGINT, SIGTERM, SIGHUP}) ::sigaddset(&action.sa_mask, other);
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace vq
