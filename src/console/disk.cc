/*
 * Serves the program's files in one directory: two slots of fixed-length record files, whole text
 * files, and directory lookups by DOS-style names. Names pass through a lookup that ignores letter
 * case, so callers need not know how a file is spelled on disk. The reading and writing operations
 * loop: Fault may inject an error, the system call runs, and an error goes to Fail, which throws
 * or, when the handler returns, leads to another try. A record file must be opened before its slot
 * is read, written or flushed.
 */
#include "console/disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace sw {

namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Compares one part (name or extension) of a DOS pattern.
bool PartMatches(const std::string& pattern, const std::string& part) {
  // "AB?" matches "AB" and "ABC" but not "ABCD", since a name longer than the pattern fails unless
  // a "*" was met.
  size_t i = 0;
  for (; i < pattern.size(); ++i) {
    char p = pattern[i];
    if (p == '*') return true;
    if (p == '?') continue;  // any one character, or none at the end
    if (i >= part.size() || p != part[i]) return false;
  }
  if (part.size() <= pattern.size()) {
    // Every pattern position past the name's end must be "?".
    for (size_t k = part.size(); k < pattern.size(); ++k)
      if (pattern[k] != '?' && pattern[k] != '*') return false;
    return true;
  }
  return false;
}

// Splits at the last dot, so "A.B.TXT" gives "A.B" and "TXT"; a name whose only dot leads stays
// whole as the base.
void SplitName(const std::string& name, std::string& base, std::string& ext) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) {
    base = name;
    ext.clear();
  } else {
    base = name.substr(0, dot);
    ext = name.substr(dot + 1);
  }
}

}  // namespace

// Base and extension are matched apart, so "*" finds just names without an extension, while "*.*"
// finds those with one too. Names beyond eight and three characters never match.
bool NameMatches(const std::string& pattern, const std::string& name) {
  std::string pb, pe, nb, ne;
  SplitName(Upper(pattern), pb, pe);
  SplitName(Upper(name), nb, ne);
  if (nb.size() > 8 || ne.size() > 3) return false;
  return PartMatches(pb, nb) && PartMatches(pe, ne);
}

DiskServices::DiskServices(std::string directory) : directory_(std::move(directory)) {
  if (directory_.empty()) directory_ = ".";
}

DiskServices::~DiskServices() { CloseAll(); }

// Without a handler a failure throws. A handler that returns asks for a retry, so callers must
// call this inside a loop that repeats the operation.
void DiskServices::Fail(int code) {
  if (!onFailure_) throw Failure(code);
  onFailure_(code);
}

// The hook can make an operation fail: a nonzero result is treated as an errno and the system call
// is skipped. Zero, or no hook, lets it run.
int DiskServices::Fault(const std::string& operation, const std::string& name) {
  return faultHook_ ? faultHook_(operation, name) : 0;
}

// Tries the exact spelling, then the first entry that differs in letter case alone, and last the
// name in capitals, which is the spelling a new file gets. The resulting path need not exist.
std::string DiskServices::PathOf(const std::string& name) {
  std::string exact = directory_ + "/" + name;
  struct stat st {};
  if (::stat(exact.c_str(), &st) == 0) return exact;
  std::string wanted = Upper(name);
  if (DIR* dir = ::opendir(directory_.c_str())) {
    std::string found;
    while (dirent* entry = ::readdir(dir)) {
      if (Upper(entry->d_name) == wanted) {
        found = entry->d_name;
        break;
      }
    }
    ::closedir(dir);
    if (!found.empty()) return directory_ + "/" + found;
  }
  return directory_ + "/" + wanted;
}

DiskServices::RecordFile& DiskServices::File(int number) {
  // Number 2 takes the second slot and any other number the first, as in FindFile.
  return files_[number == 2 ? 1 : 0];
}

const DiskServices::RecordFile* DiskServices::FindFile(int number) const {
  return &files_[number == 2 ? 1 : 0];
}

bool DiskServices::IsOpen(int number) const { return FindFile(number)->fd >= 0; }

std::string DiskServices::OpenName(int number) const { return FindFile(number)->name; }

void DiskServices::OpenRecordFile(const std::string& name, int number, int recordLength,
                                  bool truncate) {
  RecordFile& file = File(number);
  // The old file is closed before the slot is reused; otherwise its descriptor would leak, and a
  // failed open would leave the old file answering for the new one.
  Close(number);
  while (true) {
    std::string path = PathOf(name);
    int err = Fault("open", name);
    int fd = -1;
    if (err == 0) {
      fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0644);
      if (fd < 0) err = errno;
    }
    if (fd >= 0) {
      file.fd = fd;
      file.recordLength = recordLength;
      file.name = name;
      return;
    }
    Fail(FailureCodeForErrno(err));
  }
}

int64_t DiskServices::FileLength(int number) {
  RecordFile& file = File(number);
  struct stat st {};
  while (::fstat(file.fd, &st) != 0) Fail(FailureCodeForErrno(errno));
  return static_cast<int64_t>(st.st_size);
}

void DiskServices::GetRecord(int number, int64_t record, void* buffer) {
  RecordFile& file = File(number);
  auto* bytes = static_cast<char*>(buffer);
  // The buffer must hold recordLength bytes. It is zeroed first because a read past the end of the
  // file stops short without an error, and the rest of the record then reads as zeros.
  std::memset(bytes, 0, static_cast<size_t>(file.recordLength));
  while (true) {
    int err = Fault("read", file.name);
    if (err == 0) {
      // Records count from 1: with 80-byte records, record 3 starts at byte 160.
      off_t at = static_cast<off_t>((record - 1) * file.recordLength);
      size_t done = 0;
      while (done < static_cast<size_t>(file.recordLength)) {
        ssize_t n = ::pread(file.fd, bytes + done, file.recordLength - done, at + done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
          err = errno;
          break;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
      }
      if (err == 0) return;
    }
    Fail(FailureCodeForErrno(err));
  }
}

void DiskServices::PutRecord(int number, int64_t record, const void* buffer) {
  PutRecords(number, record, buffer, 1);
}

// Writes the records from one contiguous buffer. The count in done survives a failure, so a retry
// goes on at the first unwritten byte.
void DiskServices::PutRecords(int number, int64_t firstRecord, const void* buffer, size_t count) {
  RecordFile& file = File(number);
  const auto* bytes = static_cast<const char*>(buffer);
  size_t total = count * static_cast<size_t>(file.recordLength);
  off_t at = static_cast<off_t>((firstRecord - 1) * file.recordLength);
  size_t done = 0;
  while (done < total) {
    int err = Fault("write", file.name);
    if (err == 0) {
      ssize_t n = ::pwrite(file.fd, bytes + done, total - done, at + static_cast<off_t>(done));
      if (n >= 0) {
        done += static_cast<size_t>(n);
        continue;
      }
      if (errno == EINTR) continue;
      err = errno;
    }
    Fail(FailureCodeForErrno(err));
  }
}

void DiskServices::Flush(int number) {
  RecordFile& file = File(number);
  while (true) {
    int err = Fault("fsync", file.name);
    if (err == 0 && ::fsync(file.fd) == 0) return;
    if (err == 0) err = errno;
    Fail(FailureCodeForErrno(err));
  }
}

void DiskServices::Close(int number) {
  RecordFile& file = File(number);
  if (file.fd >= 0) ::close(file.fd);
  file.fd = -1;
  file.name.clear();
}

void DiskServices::CloseAll() {
  Close(1);
  Close(2);
}

std::vector<std::string> DiskServices::ReadTextFile(const std::string& name) {
  std::string bytes;
  while (true) {
    int err = Fault("open", name);
    int fd = err == 0 ? ::open(PathOf(name).c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0 && err == 0) err = errno;
    if (fd >= 0) {
      char chunk[8192];
      // A retry reads from the start, so bytes from a broken attempt must go.
      bytes.clear();
      while (true) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        if (n <= 0) break;
        bytes.append(chunk, static_cast<size_t>(n));
      }
      ::close(fd);
      if (err == 0) break;
    }
    Fail(FailureCodeForErrno(err));
  }
  std::vector<std::string> lines;
  size_t start = 0;
  // "A\r\nB\r\n" gives two lines, as the final line end adds no empty third one. Empty lines in
  // between are kept.
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    std::string line = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A DOS end-of-file mark ends the text.
    size_t eof = line.find('\x1a');
    // Text before the mark on its line is kept, but a mark at the start of a line adds no empty
    // line.
    if (eof != std::string::npos) {
      line.resize(eof);
      if (!line.empty()) lines.push_back(line);
      break;
    }
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// The fault hook sees the file's name, as for every other operation.
void DiskServices::WriteWhole(const std::string& name, const std::string& bytes,
                              Durability durability) {
  // The text goes to a temporary file in the same directory, and the rename puts it in place in
  // one step, so a reader opening the name finds the old text or the new, not a part.
  const bool synced = durability == Durability::kSynced;
  std::string temporary = directory_ + "/.SWTEXT.TMP";
  while (true) {
    std::string path = PathOf(name);
    int err = Fault("open", name);
    int fd = err == 0 ? ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
    if (fd < 0 && err == 0) err = errno;
    if (fd >= 0) {
      size_t done = 0;
      while (done < bytes.size() && err == 0) {
        err = Fault("write", name);
        if (err != 0) break;
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        else done += static_cast<size_t>(n);
      }
      // The data must reach the disk before the rename; otherwise a power loss could leave the new
      // name on an incomplete file.
      if (synced && err == 0 && (err = Fault("fsync", name)) == 0 && ::fsync(fd) != 0)
        err = errno;
      ::close(fd);
      if (err == 0 && (err = Fault("rename", name)) == 0 &&
          ::rename(temporary.c_str(), path.c_str()) != 0)
        err = errno;
      if (err == 0) return synced ? SyncDirectory() : void();
      ::unlink(temporary.c_str());
    }
    Fail(FailureCodeForErrno(err));
  }
}

void DiskServices::WriteTextFile(const std::string& name, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  WriteWhole(name, bytes, Durability::kSynced);
}

void DiskServices::WriteTextBytes(const std::string& name, const std::string& text,
                                  Durability durability) {
  WriteWhole(name, text, durability);
}

void DiskServices::AppendTextFile(const std::string& name, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  while (true) {
    std::string path = PathOf(name);
    // Taken before the open, which creates a missing file: it decides whether a failure cuts the
    // file back or removes it.
    const bool existed = ::access(path.c_str(), F_OK) == 0;
    int err = Fault("open", name);
    int fd = err == 0 ? ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    if (fd < 0 && err == 0) err = errno;
    if (fd >= 0) {
      struct stat st {};
      if (::fstat(fd, &st) != 0) err = errno;
      size_t done = 0;
      while (err == 0 && done < bytes.size()) {
        if ((err = Fault("write", name)) != 0) break;
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
          err = errno;
          break;
        }
        done += static_cast<size_t>(n);
      }
      // A short append (the disk filled up half way) is taken back, and a
      // retry appends the lines whole again: readers of the file (the report
      // index) only ever see whole lines, and a file this append created is
      // not left behind empty.
      if (err != 0 && existed && done > 0) {
        [[maybe_unused]] int ignored = ::ftruncate(fd, st.st_size);
      }
      ::close(fd);
      if (err == 0) return;
      if (!existed) ::unlink(path.c_str());
    }
    Fail(FailureCodeForErrno(err));
  }
}

// Makes a rename itself durable: the new name reaches the disk too.
void DiskServices::SyncDirectory() {
  int dir = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

// Replaces several files in three stages: copies of all contents are written, one sync puts them
// on the disk, and then each is renamed into place. No old file is touched until all copies are
// complete.
void DiskServices::ReplaceFiles(const std::vector<std::pair<std::string, std::string>>& files) {
  // Each name's path found in one reading of the directory, not one per file.
  std::vector<std::string> entries;
  if (DIR* dir = ::opendir(directory_.c_str())) {
    while (dirent* entry = ::readdir(dir)) entries.push_back(entry->d_name);
    ::closedir(dir);
  }
  auto pathOf = [&](const std::string& name) {
    std::string wanted = Upper(name);
    for (const auto& entry : entries)
      if (entry == name) return directory_ + "/" + entry;
    for (const auto& entry : entries)
      if (Upper(entry) == wanted) return directory_ + "/" + entry;
    return directory_ + "/" + wanted;
  };
  while (true) {
    std::vector<std::string> copies;
    int err = 0;
    std::string failed;
    for (size_t i = 0; i < files.size() && err == 0; ++i) {
      const auto& [name, bytes] = files[i];
      failed = name;
      if ((err = Fault("open", name)) != 0) break;
      int fd = -1;
      std::string copy;
      // O_EXCL refuses a name that is already there, so the attempt number goes up until a free
      // one is found; any other error ends the search at once.
      for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        copy = directory_ + "/.SWSAVE-" + std::to_string(::getpid()) + "-" + std::to_string(i) + "-" +
               std::to_string(attempt) + ".TMP";
        fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
      }
      if (fd < 0) {
        err = errno;
        break;
      }
      copies.push_back(copy);
      size_t done = 0;
      while (done < bytes.size() && err == 0) {
        if ((err = Fault("write", name)) != 0) break;
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        else done += static_cast<size_t>(n);
      }
      ::close(fd);
    }
    if (err == 0 && (err = Fault("fsync", failed)) == 0) {
      int dir = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      // One syncfs covers the file system that holds the directory, and so all the copies, in
      // place of an fsync for each.
      if (dir < 0 || ::syncfs(dir) != 0) err = errno;
      if (dir >= 0) ::close(dir);
    }
    // Every copy is on the disk: from here on each rename is a whole step.
    for (size_t i = 0; i < copies.size() && err == 0; ++i) {
      failed = files[i].first;
      if ((err = Fault("rename", failed)) != 0) break;
      if (::rename(copies[i].c_str(), pathOf(failed).c_str()) != 0) err = errno;
      // An empty name marks a copy that has become the real file, so the cleanup below passes it
      // over.
      if (err == 0) copies[i].clear();
    }
    if (err == 0) return SyncDirectory();
    for (const auto& copy : copies)
      if (!copy.empty()) ::unlink(copy.c_str());
    // A retry writes new copies of the whole set, files already renamed included.
    Fail(FailureCodeForErrno(err));
  }
}

// Ignores the result and asks no fault hook, so a missing file is fine here; DeleteFile reports
// one as a failure.
void DiskServices::DiscardFile(const std::string& name) { ::unlink(PathOf(name).c_str()); }

void DiskServices::DeleteFile(const std::string& name) {
  while (true) {
    int err = Fault("unlink", name);
    if (err == 0 && ::unlink(PathOf(name).c_str()) == 0) return;
    if (err == 0) err = errno;
    Fail(FailureCodeForErrno(err));
  }
}

void DiskServices::RenameFile(const std::string& oldName, const std::string& newName) {
  while (true) {
    int err = Fault("rename", oldName);
    // PathOf finds the new name in another letter case too, so a different file already there is
    // replaced instead of gaining a twin.
    if (err == 0 && ::rename(PathOf(oldName).c_str(), PathOf(newName).c_str()) == 0) {
      SyncDirectory();
      return;
    }
    if (err == 0) err = errno;
    Fail(FailureCodeForErrno(err));
  }
}

bool DiskServices::FileExists(const std::string& name) {
  if (name.empty() || name.size() > 79) return false;
  // A file that cannot be opened for reading counts as absent. A directory can be opened this way,
  // so fstat is needed to rule it out.
  int fd = ::open(PathOf(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool regular = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  ::close(fd);
  return regular;
}

// Names come in the directory's own order, unsorted, and an unreadable directory gives an empty
// list.
std::vector<std::string> DiskServices::FindFiles(const std::string& pattern) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory_.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (NameMatches(pattern, name)) names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

int64_t DiskServices::FreeDiskSpace() {
  struct statvfs fs {};
  if (::statvfs(directory_.c_str(), &fs) != 0) return -1;
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
  // bytes give 4096000. Amounts above INT32_MAX are cut to it.
  unsigned long long bytes = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
  return bytes > static_cast<unsigned long long>(INT32_MAX) ? INT32_MAX : static_cast<int64_t>(bytes);
}

std::string DiskServices::CurrentDirectory() const {
  char buffer[4096];
  std::string path = directory_;
  if (directory_ == "." && ::getcwd(buffer, sizeof buffer) != nullptr) path = buffer;
  while (!path.empty() && path[0] == '/') path.erase(0, 1);
  // Keeps the tail, where the innermost directories stand: a 70-byte path loses its first 6 bytes.
  if (path.size() > 64) path = path.substr(path.size() - 64);
  return path;
}

}  // namespace sw
