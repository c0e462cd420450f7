/*
 * Reads, writes, appends and creates files through POSIX descriptors and reports most results as a
 * FileOutcome, whose empty reason means success. The main operations ask the fault hook first,
 * open the file, check the open descriptor with fstat where the name may already exist, and then
 * loop over short transfers. Writers of whole contents go through WriteAll, sync the file before
 * its folder when asked to flush, and take back what they made on failure. Readers share
 * OpenRegularToRead, whose caller closes the descriptor. The hook is the only state kept between
 * calls.
 */
#include "platform/file_door.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>


namespace sw {

namespace {

// A static inside the function is built on first use, so a hook can be set while other globals are
// still being initialized.
FileFaultHook& Hook() {
  static FileFaultHook hook;
  return hook;
}

std::string NotRegular(const std::string& kind) { return "not a regular file (" + kind + ")"; }

// The result only names the file to the fault hook; opening and renaming go by the path.
std::string NameFor(const std::string& path, const std::string& name) {
  return name.empty() ? BaseName(path) : name;
}

// A non-zero answer from the hook takes the place of fsync, which is then not called.
int Flush(int fd, const std::string& name) {
  int err = FileFault("fsync", name);
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  return err;
}

// An existing regular file's mode, a new file's mode when there is none;
// refused when something else has the name.
FileOutcome ModeFor(const std::string& path, mode_t& mode) {
  // lstat sees a link as itself, so it is refused below. Its failure for whatever reason counts as
  // a new file; a folder that cannot be searched is left for the later creation of the temporary
  // to report.
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    mode = NewFileMode();
    return {};
  }
  if (!S_ISREG(st.st_mode)) return FileOutcome::Refused(NotRegular(KindOfFile(st.st_mode)));
  // Drops the file type bits and keeps the permissions: 0100644 becomes 0644.
  mode = st.st_mode & 07777;
  return {};
}

}  // namespace

// A link shows up here only when the mode came from lstat, since stat and fstat describe what was
// reached. A mode of 0, left by a failed fstat on a zeroed struct, ends at the last line.
std::string KindOfFile(unsigned mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

std::string ReasonForErrno(int err) {
  switch (err) {
    case ENOSPC: case EDQUOT: return "disk full";
    case EFBIG: return "file too large for the size limit";
    case EACCES: case EPERM: return "permission denied";
    case EROFS: return "read-only";
    case ENOENT: case ENOTDIR: return "not found";
    case EIO: return "disk media error";
    // open() with O_NOFOLLOW gives ELOOP for a link, so the user reads the same words as when a
    // check of the mode refuses it.
    case ELOOP: return NotRegular("a symbolic link");
    case EISDIR: return NotRegular("a directory");
    case EMFILE: case ENFILE: return "too many open files";
    case ENOMEM: return "out of memory";
    default: return std::strerror(err);
  }
}

// Each errno gets some text from ReasonForErrno, so an outcome made here does not count as Ok;
// call it only after a real failure.
FileOutcome FileOutcome::Failed(int error) {
  FileOutcome outcome;
  outcome.error = error;
  outcome.refused = error == ELOOP || error == EISDIR;
  outcome.reason = ReasonForErrno(error);
  return outcome;
}

// The error stays 0, and Ok() looks at the reason alone, so an empty reason passed here would read
// as success.
FileOutcome FileOutcome::Refused(std::string reason) {
  FileOutcome outcome;
  outcome.refused = true;
  outcome.reason = std::move(reason);
  return outcome;
}

void SetFileFaultHook(FileFaultHook hook) { Hook() = std::move(hook); }

int FileFault(const std::string& operation, const std::string& name) {
  // Held by reference, not copied: a hook must not replace itself from inside its own call.
  const FileFaultHook& hook = Hook();
  return hook ? hook(operation, name) : 0;
}

bool FileFaultHookSet() { return static_cast<bool>(Hook()); }

// Scopes have to end in the reverse order of their start, as nested blocks do, or an older hook
// would be put back over a newer one.
FileFaultScope::FileFaultScope(FileFaultHook hook) : previous_(std::move(Hook())) {
  Hook() = std::move(hook);
}

FileFaultScope::~FileFaultScope() { Hook() = std::move(previous_); }

// A path ending in a slash gives an empty name.
std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/out.csv" the slash is at 0 and cutting there would leave an empty string, so the root is
  // named outright.
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Keeps count in `done` and offers the rest each time: of 10 bytes with 4 taken, the next write
// gets 6 from offset 4. Empty input writes nothing, does not ask the hook and returns 0.
int WriteAll(int fd, std::string_view bytes, const std::string& name, size_t* written) {
  size_t done = 0;
  int err = 0;
  while (done < bytes.size()) {
    if ((err = FileFault("write", name)) != 0) break;
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing sets no errno; EIO ends the loop, which could otherwise turn
      // forever.
      err = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // Set after a failure too, so the caller can tell how much of the data went out.
  if (written != nullptr) *written = done;
  return err;
}

// The old file is not touched before the rename, so a failure up to then only needs the temporary
// removed. The temporary lies in the target's own folder because rename cannot cross file systems.
FileOutcome ReplaceWhole(const std::string& path, std::string_view bytes, Durability durability,
                         const std::string& givenName) {
  const std::string name = NameFor(path, givenName);
  const bool flushed = durability == Durability::kFlushed;
  mode_t mode = 0;
  if (FileOutcome refusal = ModeFor(path, mode); !refusal.Ok()) return refusal;
  int err = FileFault("open", name);
  if (err != 0) return FileOutcome::Failed(err);
  // mkostemps creates with O_CREAT | O_EXCL: never through a name that
  // exists, a planted link included.
  std::string temporary = FolderOf(path) + "/.SWXXXXXX.TMP";
  // The 4 is the length of ".TMP" after the six X. The call writes the chosen name back into
  // `temporary`, which the rename and the clean-up then use.
  int fd = ::mkostemps(temporary.data(), 4, O_CLOEXEC);
  if (fd < 0) return FileOutcome::Failed(errno);
  ::fchmod(fd, mode);
  err = WriteAll(fd, bytes, name);
  // The flush comes before the rename; the other way round, a crash could leave the final name on
  // a file whose bytes never reached the disk.
  if (err == 0 && flushed) err = Flush(fd, name);
  // Closed after a failure too, but the first error is the one kept. close() itself can report a
  // write that failed late.
  if (::close(fd) != 0 && err == 0) err = errno;
  // The name may have been taken by a link while the bytes were written.
  if (err == 0) {
    // Only a refusal matters this time; the temporary already has the mode found by the first
    // check.
    if (FileOutcome refusal = ModeFor(path, mode); !refusal.Ok()) {
      ::unlink(temporary.c_str());
      return refusal;
    }
  }
  // The hook's answer is stored in err inside the condition, so a fault skips the rename and still
  // reaches the clean-up below.
  if (err == 0 && (err = FileFault("rename", name)) == 0 &&
      ::rename(temporary.c_str(), path.c_str()) != 0)
    err = errno;
  if (err != 0) {
    ::unlink(temporary.c_str());
    return FileOutcome::Failed(err);
  }
  // The rename is a change to the folder, so it needs a sync of its own to outlast a crash.
  if (flushed) SyncFolder(FolderOf(path));
  return {};
}

FileOutcome AppendWhole(const std::string& path,
                        const std::function<std::string(std::string_view lastByte)>& bytesFor,
                        Durability durability, const std::string& givenName) {
  const std::string name = NameFor(path, givenName);
  int err = FileFault("open", name);
  if (err != 0) return FileOutcome::Failed(err);
  struct stat before {};
  // Asked before open(), because O_CREAT does not tell whether it made the file. The answer
  // decides between cutting the file back and removing it.
  const bool existed = ::lstat(path.c_str(), &before) == 0;
  // O_NONBLOCK: a planted pipe must not stop the program in open().
  int fd = ::open(path.c_str(),
                  O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return FileOutcome::Failed(errno);
  struct stat st {};
  // Checks the open descriptor, not the path, which could name another entry by now.
  if (::fstat(fd, &st) != 0) {
    err = errno;
    ::close(fd);
    return FileOutcome::Failed(err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return FileOutcome::Refused(NotRegular(KindOfFile(st.st_mode)));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  char last = 0;
  // The last byte of a file of 5 bytes is at offset 4. pread leaves the file position alone.
  const bool hasLast = st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1;
  // A last byte that cannot be read is passed on as a line end, so a caller that closes open lines
  // adds nothing.
  if (st.st_size > 0 && !hasLast) last = '\n';
  // The view points at the local `last` and holds only during the call. A new or empty file gives
  // an empty view.
  const std::string bytes = bytesFor(std::string_view(&last, st.st_size > 0 ? 1 : 0));
  err = WriteAll(fd, bytes, name);
  if (err == 0 && durability == Durability::kFlushed) err = Flush(fd, name);
  if (err != 0) {
    // All or nothing: no partial line is left for the next append to join.
    if (existed) {
      // Back to the size found before the write: if 30 of 50 bytes reached a file of 100, it
      // shrinks from 130 to 100 again.
      if (::ftruncate(fd, st.st_size) == 0) ::fsync(fd);
    }
    ::close(fd);
    if (!existed) ::unlink(path.c_str());
    return FileOutcome::Failed(err);
  }
  ::close(fd);
  // Appending to an existing file leaves its folder entry as it was, so only a new name needs the
  // folder synced.
  if (!existed && durability == Durability::kFlushed) SyncFolder(FolderOf(path));
  return {};
}

FileOutcome AppendWhole(const std::string& path, std::string_view bytes, Durability durability,
                        const std::string& name) {
  // The lambda holds a view of the caller's bytes, which is enough because it runs before this
  // call returns.
  return AppendWhole(path, [bytes](std::string_view) { return std::string(bytes); }, durability, name);
}

FileOutcome CreateNew(const std::string& path, std::string_view bytes, Durability durability,
                      bool& exists, const std::string& givenName, std::optional<unsigned> mode) {
  const std::string name = NameFor(path, givenName);
  exists = false;
  int err = FileFault("open", name);
  if (err != 0) return FileOutcome::Failed(err);
  // O_EXCL makes the check and the creation one step, so two programs cannot both create the name,
  // and even a dangling link counts as taken. With a mode given, the file starts at 0600 so that
  // others cannot open it before fchmod.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  mode ? 0600 : 0666);
  if (fd < 0) {
    // A taken name also returns a failed outcome, so the caller has to look at `exists` to tell it
    // from other errors.
    exists = errno == EEXIST;
    return FileOutcome::Failed(errno);
  }
  // fchmod is not subject to the umask, so the file gets exactly the bits asked for.
  if (mode) ::fchmod(fd, static_cast<mode_t>(*mode & 07777));
  err = WriteAll(fd, bytes, name);
  if (err == 0 && durability == Durability::kFlushed) err = Flush(fd, name);
  if (::close(fd) != 0 && err == 0) err = errno;
  // The exclusive open succeeded, so the file removed here is the one this call made.
  if (err != 0) {
    ::unlink(path.c_str());
    return FileOutcome::Failed(err);
  }
  if (durability == Durability::kFlushed) SyncFolder(FolderOf(path));
  return {};
}

// For a pattern ending in "XXXXXX-r.txt" the suffix length is 6. Nothing is flushed here, so a
// crash may lose the bytes.
FileOutcome CreateFresh(const std::string& pattern, int suffixLength, std::string_view bytes,
                        std::string& path) {
  path = pattern;
  // Taken before mkostemps fills in the letters, so the hook sees the name with its X still in
  // place.
  const std::string name = BaseName(pattern);
  int err = FileFault("open", name);
  if (err != 0) return FileOutcome::Failed(err);
  // mkostemps opens with O_CREAT | O_EXCL and mode 0600: a name of its own.
  int fd = ::mkostemps(path.data(), suffixLength, O_CLOEXEC);
  if (fd < 0) return FileOutcome::Failed(errno);
  err = WriteAll(fd, bytes, name);
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    ::unlink(path.c_str());
    return FileOutcome::Failed(err);
  }
  return {};
}

// The void pointer keeps struct stat out of the header; it must point at a filled struct stat.
FileStamp StampOfStatus(const void* status) {
  const auto& st = *static_cast<const struct stat*>(status);
  FileStamp stamp;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = st.st_size;
  // Seconds and the rest join into one count: 2 s and 5 ns give 2000000005. The LL keeps the
  // product in 64 bits.
  stamp.modified = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
  // Setting a file's modification time by hand still moves this one, so such a change shows in the
  // stamp.
  stamp.statusChanged = st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec;
  stamp.regular = S_ISREG(st.st_mode);
  stamp.ownedByUser = st.st_uid == ::geteuid();
  stamp.othersMayWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  return stamp;
}

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return StampOfStatus(&st);
}

namespace {

// Opens a regular file for reading, the fault hook asked first: the
// descriptor, or -1 with the outcome (`missing` set, and no reason, for a
// file that is not there when the caller asks). O_NONBLOCK: a planted pipe
// must not stop the program in open(); the flag stays, since a regular
// file never blocks, and clearing it would cost two calls more.
int OpenRegularToRead(const std::string& path, const std::string& name, bool* missing, bool followLink,
                      FileOutcome& outcome, struct stat& st) {
  // Cleared first, so that a value left from an earlier call cannot be mistaken for this one's
  // answer.
  if (missing != nullptr) *missing = false;
  int err = FileFault("open", name);
  if (err != 0) {
    outcome = FileOutcome::Failed(err);
    return -1;
  }
  int fd = ::open(path.c_str(),
                  O_RDONLY | (followLink ? 0 : O_NOFOLLOW) | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    // Only ENOENT counts as missing. The outcome is then Ok although there is no descriptor, so
    // callers test the descriptor and not the outcome.
    if (err == ENOENT && missing != nullptr) {
      *missing = true;
      outcome = {};
    } else {
      outcome = FileOutcome::Failed(err);
    }
    return -1;
  }
  // Checked after opening, so the file that was checked is the file that is read. `st` stays
  // filled for the caller, which takes the length from it.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    outcome = FileOutcome::Refused(NotRegular(KindOfFile(st.st_mode)));
    return -1;
  }
  return fd;
}

FileOutcome ReadRegular(const std::string& path, std::string& bytes, const std::string& name,
                        bool* missing, bool followLink, FileStamp* stamp = nullptr) {
  bytes.clear();
  FileOutcome outcome;
  struct stat st {};
  int fd = OpenRegularToRead(path, name, missing, followLink, outcome, st);
  if (fd < 0) return outcome;
  // Taken before the first read, so a write that lands during the reading makes a later stamp
  // differ from this one.
  if (stamp != nullptr) *stamp = StampOfStatus(&st);
  // One read of the length the file has, and a byte more: a read that
  // comes back short once the whole length is in has met the end, so a
  // file as long as it says takes open, fstat, one read and close. A file
  // that grew meanwhile is read on to its end.
  bytes.resize(static_cast<size_t>(st.st_size) + 1);
  size_t done = 0;
  int err = 0;
  while (true) {
    // A file that said 100 bytes gets a buffer of 101; if all 101 arrive it has grown, and the
    // buffer doubles to 202.
    if (done == bytes.size()) bytes.resize(bytes.size() * 2);
    if ((err = FileFault("read", name)) != 0) break;
    const size_t wanted = bytes.size() - done;
    ssize_t n = ::read(fd, bytes.data() + done, wanted);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      break;
    }
    done += static_cast<size_t>(n);
    // With 100 bytes expected and 101 asked for, a read of 100 ends the loop at once. A read of 60
    // does not, since the length is not yet reached.
    if (n == 0 || (static_cast<size_t>(n) < wanted && done >= static_cast<size_t>(st.st_size))) break;
  }
  ::close(fd);
  if (err != 0) {
    // A failed read leaves no partial contents with the caller.
    bytes.clear();
    return FileOutcome::Failed(err);
  }
  bytes.resize(done);
  return {};
}

}  // namespace

FileOutcome ReadWhole(const std::string& path, std::string& bytes, const std::string& givenName,
                      bool* missing, FileStamp* stamp) {
  return ReadRegular(path, bytes, NameFor(path, givenName), missing, false, stamp);
}

FileOutcome ReadNamedFile(const std::string& path, std::string& bytes) {
  // With no `missing` to set, a file that is not there comes back as a failure with the reason
  // "not found".
  return ReadRegular(path, bytes, BaseName(path), nullptr, true);
}

NamedFileStream::~NamedFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

// One object serves one Open: a second would neither close the earlier descriptor nor clear end_.
FileOutcome NamedFileStream::Open(const std::string& path) {
  name_ = BaseName(path);
  FileOutcome outcome;
  struct stat st {};
  fd_ = OpenRegularToRead(path, name_, nullptr, true, outcome, st);
  length_ = fd_ >= 0 ? static_cast<size_t>(st.st_size) : 0;
  return outcome;
}

FileOutcome NamedFileStream::ReadOn(std::string& into, size_t most) {
  const size_t start = into.size();
  // Makes room for the full request and reads straight into it; the resize at the end cuts off
  // what did not arrive. With 10 bytes held, 8 asked for and 5 left in the file, the size goes to
  // 18 and then 15. Bytes read before an error stay in `into`.
  into.resize(start + most);
  size_t done = 0;
  int err = 0;
  while (done < most && !end_) {
    if ((err = FileFault("read", name_)) != 0) break;
    ssize_t n = ::read(fd_, into.data() + start + done, most - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      break;
    }
    done += static_cast<size_t>(n);
    // Only a read of 0 bytes marks the end. If the file stops exactly where a request does, AtEnd
    // turns true on the next call, which adds nothing.
    end_ = n == 0;
  }
  into.resize(start + done);
  return err != 0 ? FileOutcome::Failed(err) : FileOutcome{};
}

FileOutcome ReadNamedFileBlocks(const std::string& path,
                                const std::function<bool(std::string_view block)>& take) {
  const std::string name = BaseName(path);
  FileOutcome outcome;
  struct stat st {};
  int fd = OpenRegularToRead(path, name, nullptr, true, outcome, st);
  if (fd < 0) return outcome;
  // The same 65536 bytes are used for each read, so `take` must copy what it wants to keep.
  std::string block(1 << 16, '\0');
  int err = 0;
  while (true) {
    if ((err = FileFault("read", name)) != 0) break;
    ssize_t n = ::read(fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      break;
    }
    // A stop asked for by `take` is a success, just like the end of the file.
    if (n == 0 || !take(std::string_view(block.data(), static_cast<size_t>(n)))) break;
  }
  ::close(fd);
  return err != 0 ? FileOutcome::Failed(err) : FileOutcome{};
}

// For 250 bytes and a block size of 100, `take` gets the blocks at 150 and 50 and then the 50
// bytes at 0. The block size must be above 0, or `start` would never move. An empty file gives no
// call at all.
FileOutcome ReadBackward(const std::string& path, size_t blockSize,
                         const std::function<bool(std::string_view block, int64_t start)>& take,
                         const std::string& givenName, bool* missing) {
  const std::string name = NameFor(path, givenName);
  FileOutcome outcome;
  struct stat st {};
  int fd = OpenRegularToRead(path, name, missing, false, outcome, st);
  if (fd < 0) return outcome;
  int64_t start = st.st_size;  // the bytes from here on have been handed over
  std::string block;
  int err = 0;
  bool shorter = false;
  while (start > 0 && err == 0 && !shorter) {
    const int64_t size = std::min<int64_t>(static_cast<int64_t>(blockSize), start);
    block.resize(static_cast<size_t>(size));
    for (int64_t done = 0; done < size;) {
      if ((err = FileFault("read", name)) != 0) break;
      // Fills the block in forward order from its own start, even though the blocks go backward:
      // the first of the example begins at 250 - 100 = 150.
      ssize_t n = ::pread(fd, block.data() + done, static_cast<size_t>(size - done), start - size + done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        err = errno;
        break;
      }
      // The end came before the block was full, so the file has shrunk since fstat; the partial
      // block is not handed over.
      if (n == 0) {
        shorter = true;
        break;
      }
      done += n;
    }
    // The breaks above leave only the inner loop; this one keeps an unfinished block from reaching
    // `take`.
    if (err != 0 || shorter) break;
    start -= size;
    if (!take(block, start)) break;
  }
  ::close(fd);
  if (err != 0) return FileOutcome::Failed(err);
  if (shorter) return FileOutcome::Refused("shorter than it was a moment ago");
  return {};
}

unsigned NewFileMode() {
  // The kernel tells a process its umask; only where it does not (no
  // /proc) is it set and set back to be read.
  mode_t mask = 0;
  bool known = false;
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    char status[4096];
    // One byte of the buffer is kept free for the terminator that strstr needs.
    const ssize_t length = ::read(fd, status, sizeof status - 1);
    ::close(fd);
    if (length > 0) {
      status[length] = '\0';
      if (const char* line = std::strstr(status, "\nUmask:")) {
        char* end = nullptr;
        // The 7 skips the line end and "Umask:". strtoul passes over the blank space that follows
        // and reads the digits as octal; if there were none, `end` has not moved and the mask
        // stays unknown.
        mask = static_cast<mode_t>(std::strtoul(line + 7, &end, 8));
        known = end != line + 7;
      }
    }
  }
  if (!known) {
    mask = ::umask(0);
    ::umask(mask);
  }
  // A umask of 022 gives 0644 and one of 077 gives 0600.
  return 0666 & ~mask & 0777;
}

void SyncFolder(const std::string& folder) {
  // fsync needs a descriptor, and a folder can be opened only for reading. An empty name stands
  // for the current folder.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

int OpenForAppend(const std::string& path, FileOutcome& outcome, bool& created) {
  outcome = {};
  created = false;
  const std::string name = BaseName(path);
  if (int err = FileFault("open", name); err != 0) {
    outcome = FileOutcome::Failed(err);
    return -1;
  }
  constexpr int kFlags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  // The exclusive try comes first so that `created` is exact. Only a name already taken leads to
  // the second open, which creates nothing.
  int fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
  created = fd >= 0;
  if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), kFlags);
  if (fd < 0) {
    // Saved at once, because the lstat below may overwrite errno.
    int err = errno;
    struct stat st {};
    // A pipe nobody reads yet: not an error, a wait.
    if (err == ENXIO && ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) err = EAGAIN;
    outcome = FileOutcome::Failed(err);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 ||
      !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
    ::close(fd);
    outcome = FileOutcome::Refused(NotRegular(KindOfFile(st.st_mode)));
    return -1;
  }
  // The caller owns the descriptor and has to expect EAGAIN from its writes, since O_NONBLOCK
  // stays on.
  return fd;
}

int OpenToRewrite(const std::string& path, FileOutcome& outcome) {
  outcome = {};
  if (int err = FileFault("open", BaseName(path)); err != 0) {
    outcome = FileOutcome::Failed(err);
    return -1;
  }
  // Not emptied by open(): a device or a pipe in its place is refused first.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    outcome = FileOutcome::Failed(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    outcome = FileOutcome::Refused(NotRegular(KindOfFile(st.st_mode)));
    return -1;
  }
  // Emptied only now that the file is known to be a regular one.
  if (::ftruncate(fd, 0) != 0) {
    // The outcome is made before close(), which could change errno.
    outcome = FileOutcome::Failed(errno);
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Removes a link itself and not what it leads to, and does not ask the fault hook.
void DiscardPath(const std::string& path) { ::unlink(path.c_str()); }

bool MakePrivateFolder(const std::string& folder) {
  struct stat st {};
  // A folder already there keeps its permissions; 0700 goes only to folders made here.
  if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::string parent = FolderOf(folder);
  // For "/a/b/c" this makes "/a/b" first, which in turn makes "/a", and stops at the root or a
  // bare name. The result can be ignored, because without its parent the mkdir below fails.
  if (parent != folder && parent != "." && parent != "/") MakePrivateFolder(parent);
  // EEXIST counts as success, since another program may have made the folder after the stat above.
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

std::optional<FileIdentity> IdentityOf(const std::string& path, bool followLink) {
  struct stat st {};
  if ((followLink ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) return std::nullopt;
  return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                      static_cast<uint64_t>(st.st_nlink)};
}

// An empty file gives 0, which is not the same as nothing, so callers should test for a value
// first.
std::optional<int64_t> RegularFileSize(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<int64_t>(st.st_size);
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FullPathOf(const std::string& folder) {
  // Given a null buffer, realpath allocates the result with malloc, so it is copied and then
  // released with free.
  char* resolved = ::realpath(folder.c_str(), nullptr);
  if (resolved == nullptr) return {};
  std::string path(resolved);
  std::free(resolved);
  return path;
}

}  // namespace sw
