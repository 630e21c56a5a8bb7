#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file reading and atomic replacement of files.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vq {

// The largest file read: the largest real subtitle files are a few MB, and a
// job holds a few copies of its input while it works.
inline constexpr std::uint64_t kLargestReadableFile = std::uint64_t{256} << 20;

enum class ReadProblem {
  None,
  Unreadable,      // missing, no permission, an I/O error
  NotRegularFile,  // a folder, a FIFO, a device, a socket
  TooLarge,        // over the limit given to readRegularFile
};

// What a caller saw of a path moments ago, so that a file function need not
// look again. Only a shortcut: each still checks what it opens or makes.
enum class PriorLook {
  None,         // not looked at
  RegularFile,  // a regular file (a link to one included)
  Free,         // nothing answered to the name
};

struct ReadOutcome {
  std::optional<std::string> bytes;  // set exactly when problem is None
  ReadProblem problem = ReadProblem::None;
  int error = 0;  // the system's errno of an Unreadable; 0 otherwise
};

// The whole of a regular file (a link to one included) of at most `limit`
// bytes. The path is looked at before it is opened, so a device is never
// opened at all (`look` RegularFile: the caller just did), and the file is
// opened without blocking and checked again before a byte is read, so a FIFO
// or a device put in its place never hangs or floods the caller.
ReadOutcome readRegularFile(const std::string& path, std::uint64_t limit = kLargestReadableFile,
                            PriorLook look = PriorLook::None);

// readRegularFile with the same checks, for a caller that places the bytes:
// `place` is called once, with the file's size, and gives memory for that
// many bytes (nullptr refuses: Unreadable). `count` is set to the bytes
// read: the file as far as that size (less when it shrank meanwhile).
// `systemError`, when given, gets the errno of an Unreadable (0 otherwise).
ReadProblem readRegularFileInto(const std::string& path, const std::function<char*(std::size_t size)>& place,
                                std::size_t& count, std::uint64_t limit = kLargestReadableFile,
                                PriorLook look = PriorLook::None, int* systemError = nullptr);

// readRegularFile's bytes, or nothing.
std::optional<std::string> readFileBytes(const std::string& path);

// readRegularFile for a file the program keeps for itself (its settings):
// the same checks, and a link at `path`, even to a regular file, is
// NotRegularFile and never followed, so nobody can point the program at
// another file through it.
ReadOutcome readPrivateFile(const std::string& path, std::uint64_t limit);

enum class WriteProblem {
  None,
  System,          // the system refused: see the error text
  NotRegularFile,  // the target is a device, a FIFO or a socket, and is left alone (a folder fails as System)
  ReadOnly,        // the target is a file the process may not write
  OwnerNotKept,    // the target belongs to someone the process cannot give the new file to
};

struct WriteOutcome {
  bool ok = false;
  std::string error;  // strerror-style text when !ok
  WriteProblem problem = WriteProblem::None;
};

// Writes `bytes` to a temporary file (".subconv-XXXXXX", locked while it
// is filled) in the folder of `path` and renames it over `path`, so the
// target is only ever the old file or the whole new one; when `path` exists
// the new bytes are flushed to disk first. The rename replaces the name
// itself: a symbolic link at `path` is replaced by a regular file and its
// target is never touched. An existing regular file keeps its owner, group,
// permission bits, access ACL and extended attributes (those the process
// may set; a file system without them replaces as if there were none), and
// is refused when the process may not write it or cannot keep its owner;
// anything else at `path` (a folder, a device node) is refused and left
// alone. A new file is made with mode 0666, so that the umask or the
// folder's default ACL decides, as for any new file. On any failure the
// temporary file is removed and the target is left exactly as it was;
// while it exists it is listed for removeTemporaryFilesOnSignals. The
// first file written into a folder also sweeps away what killed runs left
// there (removeStaleTemporaries).
WriteOutcome writeFileAtomically(const std::string& path, std::string_view bytes);

// writeFileAtomically for a file the program keeps for itself (its
// settings): the result always has mode 0600 and no ACL, and a link or
// anything else but a regular file at `path` is refused (NotRegularFile)
// and left alone, not replaced.
WriteOutcome writePrivateFileAtomically(const std::string& path, std::string_view bytes);

// How a writer treats what it finds, beyond the usual rules above.
struct WriteRules {
  bool leaveLinks = false;            // a link at the path is refused and left alone, not replaced
  std::optional<unsigned> mode = {};  // the permission bits of the result, whatever was there
};

// writeFileAtomically for bytes handed over in pieces, so that a large file
// is never held whole in memory: the same checks and the same temporary file
// at construction, each write() goes straight into it, and only commit()
// renames it into place. A failure of any step is kept and given back by
// commit(), after which nothing more is written; a writer that is not
// committed removes its temporary file and leaves the target as it was.
//
// `look` Free (the caller just found nothing at `path`): the writer does not
// look either, and the rename refuses to replace anything; should something
// have appeared at `path` meanwhile, it is judged then as above.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const std::string& path, PriorLook look = PriorLook::None);
  AtomicFileWriter(const std::string& path, PriorLook look, const WriteRules& rules);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // False once any step has failed.
  bool write(std::string_view bytes);
  WriteOutcome commit();

  // What a writer of `path` would refuse before writing a byte, without
  // making anything: the target as judged above, or a folder the process
  // may not create a file in (a missing folder is not refused: the caller
  // may make it). Nothing when it would start; the owner is only tried at
  // commit.
  static std::optional<WriteOutcome> refusal(const std::string& path);

 private:
  struct State;
  State* state_;
};

// Removes from `folder` what runs killed beyond catching (SIGKILL, a power
// loss) left there: files named as this program names its temporaries,
// regular, with one link, owned by the process's user, unchanged for more
// than `olderThanSeconds`, and not locked (a writer holds its temporary
// locked while it fills it). Anything else is left alone. Returns how many
// were removed.
std::size_t removeStaleTemporaries(const std::string& folder, long olderThanSeconds = 24 * 60 * 60);

// Makes SIGINT, SIGTERM and SIGHUP remove every temporary file a write is
// filling at that moment, then end the process by the same signal. Signals
// the process ignores stay ignored. Programs call it once, early.
void removeTemporaryFilesOnSignals();

// After removeTemporaryFilesOnSignals, for a batch that must tell what it
// did before it ends: the first of those signals no longer ends the process
// but is noted (endingSignal), and from then on no temporary file is made
// and no write is committed (they fail with EINTR), while every commit that
// reported success stands. The caller finishes its report, then calls
// endBySignal. A second signal ends the process at once, as above.
void deferSignalEnding();
// The signal noted since deferSignalEnding; 0 while none came.
int endingSignal();
// Once the work a noted signal stopped is over (no write of it under way):
// writes may be made again, for the caller's own report of what was left.
void reopenWrites();
// Removes any temporary file still listed and ends the process by
// `signal`, as if it had not been deferred.
[[noreturn]] void endBySignal(int signal);

}  // namespace vq
