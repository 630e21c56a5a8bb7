#include "kit/FileIO.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <thread>

namespace vq {
namespace {

mode_t processUmask() {
  // umask can only be read by setting it; do it once, before worker threads.
  static const mode_t mask = [] {
    mode_t old = ::umask(022);
    ::umask(old);
    return old;
  }();
  return mask;
}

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

std::string temporaryName() {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string name = ".subconv-";
  for (int i = 0; i < 6; ++i) name.push_back(kLetters[pick(generator)]);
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
      temporary = {fd, std::move(path), std::move(listing)};
      return 0;
    }
    if (error != EEXIST) return error;
  }
  return EEXIST;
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

OpenedFile openRegularFile(const std::string& path, std::uint64_t limit, PriorLook look) {
  struct stat info {};
  if (look != PriorLook::RegularFile) {
    if (::stat(path.c_str(), &info) != 0) return {-1, 0, ReadProblem::Unreadable, errno};
    if (!S_ISREG(info.st_mode)) return {-1, 0, ReadProblem::NotRegularFile};
  }
  // Without O_NONBLOCK a FIFO put in the file's place since would block here.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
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

}  // namespace

ReadOutcome readRegularFile(const std::string& path, std::uint64_t limit, PriorLook look) {
  const OpenedFile file = openRegularFile(path, limit, look);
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
  struct stat existing {};
  bool present = false;
  bool replacingFile = false;
  mode_t mode = 0;
  bool lookAtCommit = false;  // the caller saw the name free: the rename must not replace anything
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
  if (present && !replacingFile && !S_ISLNK(existing.st_mode))
    return vq::refusal(path, "not a regular file, left alone", WriteProblem::NotRegularFile);
  if (replacingFile) {
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
      return vq::refusal(path, "the file is read-only", WriteProblem::ReadOnly);
    mode = existing.st_mode & 07777;
  }
  return std::nullopt;
}

AtomicFileWriter::AtomicFileWriter(const std::string& path, PriorLook look) : state_(new State) {
  State& s = *state_;
  s.path = path;
  s.mode = 0666 & ~processUmask();
  s.lookAtCommit = look == PriorLook::Free;
  if (!s.lookAtCommit) {
    s.failure = s.judgeTarget();
    if (s.failure) return;
  }

  std::string::size_type slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  // A new file is made with its permissions at once (the umask is already
  // out of them); a replacement starts private and takes the old file's
  // owner and bits before it is renamed into place.
  if (int error = createTemporary(folder, s.temporary, s.replacingFile ? 0600 : s.mode))
    s.failure = failure(path, error);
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
  return {true, {}, WriteProblem::None};
}

WriteOutcome writeFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFileWriter writer(path);
  writer.write(bytes);
  return writer.commit();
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
