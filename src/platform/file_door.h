// The one door of every file the program writes, and of the files it reads
// whole: a whole file replaced in one step, an append that is all or
// nothing, a new file created exclusively, a whole file read without
// blocking, a directory synced, and the one fault hook that tests use to
// make any of these fail. Paths are used as given (no letter-case look-up:
// DiskServices does that for the collection's names).
//
// What a crash leaves:
//  - ReplaceWhole: the old file or the new one, never a mix; at worst a
//    hidden temporary ".SWxxxxxx.TMP" beside it (the collection's start-up
//    clears those in its own directory). Unflushed, the new file may be lost
//    to the crash, and the old one with it only when the system itself went
//    down; flushed, it is on the disk before the call returns.
//  - AppendWhole: the file as it was or with every byte appended; a failure
//    the program sees takes the short append back.
//  - CreateNew: no file, or a whole one under a name no file had.
// A link, a directory, a device or a pipe in place of the file is refused
// by name: nothing is ever written through a link or onto a device.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sw {

// Whether a write waits for the disk: the user's data does; output that
// can be made again from the data need not (it still replaces the old file
// in one step, but a crash may lose the newest copy).
enum class Durability { kFlushed, kUnflushed };

// What became of a file operation: nothing to say when it worked.
struct FileOutcome {
  int error = 0;         // the errno of the call that failed (0 for a refusal)
  bool refused = false;  // not a regular file: a link, a directory, a device
  std::string reason;    // in words for the user; empty when it worked

  bool Ok() const { return reason.empty(); }
  static FileOutcome Failed(int error);
  static FileOutcome Refused(std::string reason);
};

// For tests, the one hook of the whole program: called before each system
// call that touches a file with the operation ("open", "read", "write",
// "fsync" for the flush, "rename", "unlink") and the file's name; a
// non-zero errno makes that call fail with it. Empty: no faults.
using FileFaultHook = std::function<int(const std::string& operation, const std::string& name)>;
void SetFileFaultHook(FileFaultHook hook);
// The hook's answer (0 when none is set).
int FileFault(const std::string& operation, const std::string& name);
// True while a hook is set.
bool FileFaultHookSet();
// Sets the hook while it lives, then puts the one before it back.
class FileFaultScope {
 public:
  explicit FileFaultScope(FileFaultHook hook);
  ~FileFaultScope();
  FileFaultScope(const FileFaultScope&) = delete;
  FileFaultScope& operator=(const FileFaultScope&) = delete;

 private:
  FileFaultHook previous_;
};

// The last part of a path ("out.csv" of "/tmp/out.csv"): the name the
// fault hook sees when the caller gives none.
std::string BaseName(const std::string& path);
// The folder of a path ("." for a bare name).
std::string FolderOf(const std::string& path);

// Writes every byte to an open file, going on after a short write; the
// errno of the write that failed, else 0. The hook sees each write as
// "write" of `name`. `written`, when given, gets how many bytes went.
int WriteAll(int fd, std::string_view bytes, const std::string& name, size_t* written = nullptr);

// Replaces the file at `path` with `bytes` in one rename: the bytes go to a
// fresh temporary of the folder, created exclusively (never through a name
// that exists), flushed first when asked, and get the mode of the file they
// replace (a new one the mode the umask gives). A failure removes the
// temporary and leaves the old file as it was.
FileOutcome ReplaceWhole(const std::string& path, std::string_view bytes, Durability durability,
                         const std::string& name = {});

// Appends to the file at `path`, creating it: `bytes` is asked for the
// bytes with the file's last byte (empty for a new or empty file), so a
// line an earlier crash left open can be closed first. All or nothing: a
// failed append is cut off again, a file it created is removed. Flushed,
// the bytes (and a new file's name) are on the disk when it returns.
FileOutcome AppendWhole(const std::string& path,
                        const std::function<std::string(std::string_view lastByte)>& bytes,
                        Durability durability, const std::string& name = {});
FileOutcome AppendWhole(const std::string& path, std::string_view bytes, Durability durability,
                        const std::string& name = {});

// Writes `bytes` to a new file at `path` that no file had: `exists` is set
// (and nothing written) when the name is taken, by any kind of entry. The
// file gets `mode` when given (it is made readable by its user alone until
// then), else the mode the umask gives.
FileOutcome CreateNew(const std::string& path, std::string_view bytes, Durability durability,
                      bool& exists, const std::string& name = {},
                      std::optional<unsigned> mode = std::nullopt);

// Writes `bytes` to a file of a fresh name that no file had, readable by
// its user alone: `pattern` holds six X that become letters and digits,
// `suffixLength` characters after them stay (".../stackwise-XXXXXX-r.txt").
// `path` gets the name made; a failure removes what was made.
FileOutcome CreateFresh(const std::string& pattern, int suffixLength, std::string_view bytes,
                        std::string& path);

// What tells one state of a file's contents from another: a file
// replaced, written or touched since differs in one of these.
struct FileStamp {
  uint64_t device = 0, inode = 0;
  int64_t size = 0, modified = 0, statusChanged = 0;  // times in ns
  bool regular = false;
  bool ownedByUser = false;    // the program's user owns it
  bool othersMayWrite = false; // its group or everyone may write it
  bool operator==(const FileStamp&) const = default;
};
// The stamp of the entry at `path` (a link at its end not followed);
// nothing when there is none.
std::optional<FileStamp> StampOf(const std::string& path);
// The stamp of a `struct stat` that platform/ already holds.
FileStamp StampOfStatus(const void* status);

// Reads a whole regular file into `bytes`; a link, a pipe, a device or a
// directory in its place is refused at once, never waited on. `missing`,
// when given, is set for a file that is not there (then no reason is given);
// `stamp`, when given, gets the stamp of the file as it was read.
FileOutcome ReadWhole(const std::string& path, std::string& bytes, const std::string& name = {},
                      bool* missing = nullptr, FileStamp* stamp = nullptr);

// Reads a whole regular file the user named (a table to import, a price
// list): a link is followed, since reading through one writes nothing, but
// a pipe, a device or a directory is still refused at once.
FileOutcome ReadNamedFile(const std::string& path, std::string& bytes);
// A file the user named (a table to import) read on from its start as the
// caller asks, into memory the caller keeps using from piece to piece, so
// that a table of any length is read through the little memory its readers
// hold: a link is followed, but a pipe, a device or a directory is refused
// at once.
class NamedFileStream {
 public:
  NamedFileStream() = default;
  ~NamedFileStream();
  NamedFileStream(const NamedFileStream&) = delete;
  NamedFileStream& operator=(const NamedFileStream&) = delete;

  FileOutcome Open(const std::string& path);
  // The length the file had when it was opened.
  size_t OpenedLength() const { return length_; }
  // Appends the next `most` bytes to `into`, fewer only at the file's end
  // (AtEnd from then on).
  FileOutcome ReadOn(std::string& into, size_t most);
  bool AtEnd() const { return end_; }

 private:
  int fd_ = -1;
  std::string name_;
  size_t length_ = 0;
  bool end_ = false;
};
// The same a block at a time, for a table read as it streams in: each
// block goes to `take`, which returns false to stop the reading there.
FileOutcome ReadNamedFileBlocks(const std::string& path,
                                const std::function<bool(std::string_view block)>& take);

// Reads a regular file from its end back, a block of at most `blockSize`
// bytes at a time: `take` gets each block with the offset it starts at
// (the blocks come last first, each one just before the one handed over
// before it) and returns false once it has what it needs, so a long file
// is read only as far back as the caller looks. A link, a pipe or a device
// in its place is refused at once, never waited on; `missing`, when given,
// is set for a file that is not there (then no reason is given).
FileOutcome ReadBackward(const std::string& path, size_t blockSize,
                         const std::function<bool(std::string_view block, int64_t start)>& take,
                         const std::string& name = {}, bool* missing = nullptr);

// The reason of a failing system call in words for the user.
std::string ReasonForErrno(int err);
// What a file that is not a regular one is, in words: "a symbolic link",
// "a directory", "a device", "a pipe", "a socket".
std::string KindOfFile(unsigned mode);

// The permissions a new file gets from the user's umask (0666 without
// what it masks), read without changing it even for a moment: a file
// another thread creates meanwhile keeps the umask too.
unsigned NewFileMode();

// Makes the renames and new names of a folder durable. Failures are not
// reported: the files themselves are already on the disk.
void SyncFolder(const std::string& folder);

// Opens a printer's file for appending, created when missing, never
// through a link; a character device or a pipe (a printer's) is taken as
// it is, anything else that is not a regular file is refused. Nothing
// waits: the descriptor is non-blocking, for writes in pieces that wait
// in between, and a pipe that nobody reads yet (or a device that is not
// ready) gives -1 with the error EAGAIN (EBUSY): try again later. The
// descriptor, or -1 with the outcome's words; `created` says whether this
// open made the file.
int OpenForAppend(const std::string& path, FileOutcome& outcome, bool& created);
// Opens a regular file to be written from its start (created when
// missing, emptied when there), never through a link: for output that
// grows while the program runs, such as a recording of the tones. Anything
// that is not a regular file is refused. The descriptor, or -1 with the
// outcome's words.
int OpenToRewrite(const std::string& path, FileOutcome& outcome);
// Removes a file by its path, reporting nothing: the clean-up after a
// failure already on its way.
void DiscardPath(const std::string& path);

// Makes a folder readable by its user only when it is missing (its parents
// as needed); false when it is not there afterwards.
bool MakePrivateFolder(const std::string& folder);

// What a path names: its device and inode (and how many names the file
// has), found without following a link at the end unless asked to.
// Nothing when there is no such entry.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t names = 1;
  bool SameFileAs(const FileIdentity& other) const {
    return device == other.device && inode == other.inode;
  }
};
std::optional<FileIdentity> IdentityOf(const std::string& path, bool followLink = false);

// The size of a regular file (a link followed); nothing for anything else
// or a file that cannot be found.
std::optional<int64_t> RegularFileSize(const std::string& path);
// Whether the path is a folder (a link followed).
bool IsFolder(const std::string& path);

// The full path of a folder, links resolved; empty when it cannot be found.
std::string FullPathOf(const std::string& folder);

}  // namespace sw
