#include "platform/disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/parallel.h"

namespace sw {

namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Compares one part (name or extension) of a DOS pattern.
bool PartMatches(const std::string& pattern, const std::string& part) {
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

std::string NotRegular(const std::string& kind) { return "not a regular file (" + kind + ")"; }

// The permissions of the file at `path`, or those of a new file when there
// is no regular file: a file saved keeps its mode (a private 0600 stays
// private), a new one follows the umask.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  return NewFileMode();
}

}  // namespace

bool IsTemporaryName(const std::string& name) {
  if (name.empty() || name[0] != '.') return false;
  const std::string base = name.substr(1);
  if (base.size() != 12 || base.compare(0, 2, "SW") != 0 || base.compare(8, 4, ".TMP") != 0)
    return false;
  return std::all_of(base.begin() + 2, base.begin() + 8,
                     [](unsigned char c) { return std::isalnum(c) != 0; });
}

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

DiskServices::Problem DiskServices::ProblemOf(const std::string& name, const std::string& reason,
                                              bool notRegular, int recordFile) {
  Problem problem;
  problem.name = name;
  problem.reason = reason;
  problem.notRegular = notRegular;
  problem.recordFile = recordFile;
  return problem;
}

void DiskServices::Fail(int code) {
  problem_ = Problem{};
  Raise(code);
}

void DiskServices::Raise(int code) {
  if (!onFailure_ || throwFailures_ > 0) throw Failure(code);
  onFailure_(code);
}

void DiskServices::FailOn(int code, const std::string& name, const std::string& reason) {
  problem_ = ProblemOf(name, reason);
  Raise(code);
}

void DiskServices::FailSaving(int code, const std::string& dataFile) {
  problem_.savingDataFile = dataFile;
  Raise(code);
}

void DiskServices::FailErrno(int err, const std::string& name, int recordFile, bool recordWrite) {
  problem_ = ProblemOf(name, ReasonForErrno(err));
  problem_.notRegular = err == ELOOP || err == EISDIR;
  problem_.recordFile = recordFile;
  problem_.recordWrite = recordWrite;
  Raise(FailureCodeForErrno(err));
}

int DiskServices::OpenRegular(const std::string& path, int flags, int& err, std::string& reason, int64_t* length) {
  // O_NONBLOCK: a planted pipe must not stop the program in open().
  int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    err = errno;
    reason = ReasonForErrno(err);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    err = 0;
    reason = NotRegular(KindOfFile(st.st_mode));
    ::close(fd);
    return -1;
  }
  if (length != nullptr) {
    *length = static_cast<int64_t>(st.st_size);
    return fd;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int DiskServices::Fault(const std::string& operation, const std::string& name) {
  return FileFault(operation, name);
}

void DiskServices::SetFaultHook(FaultHook hook) {
  SetFileFaultHook(std::move(hook));
  setFaultHook_ = true;
}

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
  return files_[number == 2 ? 1 : 0];
}

const DiskServices::RecordFile* DiskServices::FindFile(int number) const {
  return &files_[number == 2 ? 1 : 0];
}

bool DiskServices::IsOpen(int number) const {
  return FindFile(number)->fd >= 0 || FindFile(number)->absent;
}

std::string DiskServices::OpenName(int number) const { return FindFile(number)->name; }

std::string DiskServices::ReadWholeFile(const std::string& name) {
  while (true) {
    int err = Fault("open", name);
    int fd = -1;
    int64_t length = 0;
    std::string reason;
    if (err == 0) {
      // The name as the directory lists it first; another letter case only
      // when there is no such name.
      fd = OpenRegular(directory_ + "/" + name, O_RDONLY, err, reason, &length);
      if (fd < 0 && err == ENOENT) fd = OpenRegular(PathOf(name), O_RDONLY, err, reason, &length);
    }
    if (fd < 0 && err == 0 && !reason.empty()) {
      problem_ = ProblemOf(name, reason, true);
      Raise(kPermissionDenied);
      continue;
    }
    if (fd < 0) {
      FailErrno(err, name);
      continue;
    }
    std::string bytes(static_cast<size_t>(length), '\0');
    size_t done = 0;
    while (err == 0 && done < bytes.size()) {
      if ((err = Fault("read", name)) != 0) break;
      ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) err = errno;
      else if (n == 0) bytes.resize(done);  // shorter than it was a moment ago
      else done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (err == 0) return bytes;
    FailErrno(err, name);
  }
}


namespace {

// A file nobody may write (mode 444, the read-only flag of a DOS copy) is
// read only, by root too.
bool WithoutWritePermission(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

}  // namespace

void DiskServices::OpenRecordFile(const std::string& name, int number, int recordLength,
                                  bool truncate) {
  RecordFile& file = File(number);
  Close(number);
  while (true) {
    std::string path = PathOf(name);
    int err = Fault("open", name);
    int fd = -1;
    std::string reason;
    bool readOnly = readOnly_ || WithoutWritePermission(path);
    if (err == 0 && !readOnly) {
      fd = OpenRegular(path, O_RDWR | O_CREAT | (truncate ? O_TRUNC : 0), err, reason);
      if (fd < 0 && (err == EACCES || err == EPERM || err == EROFS) && ::access(path.c_str(), F_OK) == 0)
        readOnly = true;
    }
    if (readOnly && (err == 0 || err == EACCES || err == EPERM || err == EROFS)) {
      err = 0;
      fd = OpenRegular(path, O_RDONLY, err, reason);
      if (fd < 0 && err == ENOENT && readOnly_) {
        file = RecordFile{-1, recordLength, name, path, false, true, true, {}};
        return;
      }
    } else if (err != 0 && reason.empty()) {
      reason = ReasonForErrno(err);
    }
    if (HoldOpened(file, fd, err, reason, name, path, number, recordLength, readOnly)) return;
  }
}

void DiskServices::OpenRecordFileToRead(const std::string& name, int number, int recordLength) {
  RecordFile& file = File(number);
  Close(number);
  while (true) {
    std::string path = PathOf(name);
    int err = Fault("open", name);
    std::string reason;
    int fd = err == 0 ? OpenRegular(path, O_RDONLY, err, reason) : -1;
    if (HoldOpened(file, fd, err, reason, name, path, number, recordLength, true)) return;
  }
}

bool DiskServices::HoldOpened(RecordFile& file, int fd, int err, const std::string& reason, const std::string& name,
                              const std::string& path, int number, int recordLength, bool readOnly) {
  if (fd >= 0) {
    struct stat st {};
    ::fstat(fd, &st);
    file = RecordFile{fd, recordLength, name, path, false, readOnly, false, FingerprintOf(&st)};
    return true;
  }
  // The failure handler answers; returning from it means: try again.
  if (err != 0) {
    FailErrno(err, name, number);
  } else {
    problem_ = ProblemOf(name, reason, true, number);
    Raise(kPermissionDenied);
  }
  return false;
}

bool DiskServices::CanWrite(int number) const { return !FindFile(number)->readOnly; }

DiskServices::Fingerprint DiskServices::FingerprintOf(const void* status) {
  return StampOfStatus(status);
}

bool DiskServices::ChangedOutside(int number) {
  const RecordFile& file = File(number);
  if (file.fd < 0 || file.temporary) return false;
  std::optional<FileStamp> now = StampOf(file.path);
  if (!now) return false;
  return !now->regular || !(*now == file.seen);
}

bool DiskServices::TextChangedOutside(const std::string& name) {
  auto seen = textSeen_.find(Upper(name));
  if (seen == textSeen_.end()) return false;
  std::optional<FileStamp> now = StampOf(PathOf(name));
  if (!now) return false;
  return !now->regular || !(*now == seen->second);
}

std::string DiskServices::WriteKeptCopy(const std::string& name, const std::string& bytes) {
  const std::string actual = PathOf(name).substr(directory_.size() + 1);
  std::string base, ext;
  SplitName(Upper(actual), base, ext);
  const std::string keptExt = "K" + (ext.size() > 1 ? ext.substr(1) : std::string());
  const std::string kept = WriteExclusive(
      [&](int n) {
        if (n == 1) return base + "." + keptExt;
        const std::string count = (n < 10 ? "0" : "") + std::to_string(n);
        return base.substr(0, std::min<size_t>(base.size(), 8 - count.size())) + count + "." + keptExt;
      },
      bytes, ModeOf(PathOf(name)));
  if (keptCopyNotice_ && throwFailures_ == 0) keptCopyNotice_(actual, kept);
  return kept;
}

void DiskServices::OpenTemporaryRecordFile(const std::string& role, int number, int recordLength,
                                           const std::string& replaces) {
  RecordFile& file = File(number);
  Close(number);
  struct stat target {};
  const mode_t mode = ::stat(PathOf(replaces).c_str(), &target) == 0 && S_ISREG(target.st_mode)
                          ? (target.st_mode & 07777)
                          : NewFileMode();
  while (true) {
    int err = Fault("open", role);
    if (err == 0) {
      // mkostemps creates with O_CREAT | O_EXCL: never through a name that
      // exists, a planted link included.
      std::string path = directory_ + "/.SWXXXXXX.TMP";
      int fd = ::mkostemps(path.data(), 4, O_CLOEXEC);
      if (fd >= 0) {
        ::fchmod(fd, mode);
        file = RecordFile{fd, recordLength, role, path, true, false, false, {}};
        return;
      }
      err = errno;
    }
    FailErrno(err, role, number);
  }
}

void DiskServices::ReplaceWithTemporary(int number, const std::string& name) {
  RecordFile& file = File(number);
  Flush(number);
  while (true) {
    std::string target = PathOf(name);
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      problem_ = ProblemOf(name, NotRegular(KindOfFile(st.st_mode)), true);
      Raise(kPermissionDenied);
      continue;
    }
    int err = Fault("rename", file.name);
    if (err == 0 && ::rename(file.path.c_str(), target.c_str()) == 0) break;
    if (err == 0) err = errno;
    FailErrno(err, name);
  }
  ::close(file.fd);
  file = RecordFile{};
  SyncDirectory();
}

void DiskServices::DiscardTemporary(int number) {
  RecordFile& file = File(number);
  if (file.temporary && !file.path.empty()) ::unlink(file.path.c_str());
  Close(number);
}

int64_t DiskServices::FileLength(int number) {
  RecordFile& file = File(number);
  if (file.absent) return 0;
  struct stat st {};
  while (::fstat(file.fd, &st) != 0) FailErrno(errno, file.name);
  return static_cast<int64_t>(st.st_size);
}

void DiskServices::GetRecord(int number, int64_t record, void* buffer) {
  RecordFile& file = File(number);
  auto* bytes = static_cast<char*>(buffer);
  std::memset(bytes, 0, static_cast<size_t>(file.recordLength));
  while (!file.absent) {
    int err = Fault("read", file.name);
    if (err == 0) {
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
    FailErrno(err, file.name);
  }
}

std::string DiskServices::ReadWholeFile(int number) {
  RecordFile& file = File(number);
  std::string bytes(static_cast<size_t>(FileLength(number)), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    int err = Fault("read", file.name);
    ssize_t n = err == 0 ? ::pread(file.fd, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(done))
                         : -1;
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n == 0) {
      bytes.resize(done);
      break;
    }
    if (err == 0 && errno == EINTR) continue;
    FailErrno(err == 0 ? errno : err, file.name);
  }
  return bytes;
}

std::string DiskServices::WriteBackup(const std::string& name, const std::string& bytes) {
  const std::string base = PathOf(name).substr(directory_.size() + 1);
  return WriteExclusive(
      [&](int n) { return base + (n == 1 ? "" : "." + std::to_string(n)) + ".BAK"; }, bytes,
      ModeOf(PathOf(name)));
}

std::string DiskServices::WriteExclusive(const std::function<std::string(int)>& nameFor,
                                         const std::string& bytes, unsigned mode) {
  for (int n = 1;; ++n) {
    const std::string backup = nameFor(n);
    bool taken = false;
    FileOutcome written =
        CreateNew(directory_ + "/" + backup, bytes, Durability::kFlushed, taken, backup, mode);
    if (written.Ok()) return backup;
    if (taken) continue;  // an older one, or a name taken
    FailOutcome(written, backup);
    --n;  // tried again after the handler returned
  }
}

void DiskServices::PutRecord(int number, int64_t record, const void* buffer) {
  PutRecords(number, record, buffer, 1);
}

void DiskServices::PutRecords(int number, int64_t firstRecord, const void* buffer, size_t count) {
  RecordFile& file = File(number);
  while (file.readOnly) {
    problem_ = ProblemOf(file.name, ReasonForErrno(EROFS), false, number);
    problem_.recordWrite = true;
    Raise(kPermissionDenied);
  }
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
    FailErrno(err, file.name, 0, !file.temporary);
  }
  // The file as this program wrote it: its own writes are no outside change.
  struct stat st {};
  if (!file.temporary && ::fstat(file.fd, &st) == 0) file.seen = FingerprintOf(&st);
}

void DiskServices::Flush(int number) {
  RecordFile& file = File(number);
  while (true) {
    int err = Fault("fsync", file.name);
    if (err == 0 && ::fsync(file.fd) == 0) return;
    if (err == 0) err = errno;
    FailErrno(err, file.name);
  }
}

// A temporary file closed without being renamed stays where it is: a
// crash's rescue copy is the user's to look at, and no later save reuses
// its name.
void DiskServices::Close(int number) {
  RecordFile& file = File(number);
  if (file.fd >= 0) ::close(file.fd);
  file = RecordFile{};
}


void DiskServices::CloseAll() {
  Close(1);
  Close(2);
}

std::vector<std::string> DiskServices::ReadTextFile(const std::string& name) {
  std::string bytes;
  while (true) {
    FileStamp stamp;
    FileOutcome read = ReadWhole(PathOf(name), bytes, name, nullptr, &stamp);
    if (read.Ok()) {
      textSeen_[Upper(name)] = stamp;
      break;
    }
    FailOutcome(read, name);
  }
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    std::string line = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A DOS end-of-file mark ends the text.
    size_t eof = line.find('\x1a');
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

// The file door writes the bytes to a fresh temporary and renames it over
// the file; the fault hook sees the file's name, as for every other
// operation.
void DiskServices::WriteWhole(const std::string& name, const std::string& bytes,
                              Durability durability, bool exactName) {
  if (TextChangedOutside(name)) {
    // Neither change is lost: the other program's file stays, this one's
    // lines go beside it.
    WriteKeptCopy(name, bytes);
    textSeen_.erase(Upper(name));
    return;
  }
  while (true) {
    const std::string path = exactName ? directory_ + "/" + name : PathOf(name);
    FileOutcome written = ReplaceWhole(path, bytes, durability, name);
    if (written.Ok()) {
      // The file as this program wrote it: its own write is no outside change.
      if (textSeen_.count(Upper(name)) > 0) {
        if (std::optional<FileStamp> stamp = StampOf(path)) textSeen_[Upper(name)] = *stamp;
      }
      return;
    }
    FailOutcome(written, name);
  }
}

void DiskServices::FailOutcome(const FileOutcome& outcome, const std::string& name) {
  if (outcome.error != 0) return FailErrno(outcome.error, name);
  problem_ = ProblemOf(name, outcome.reason, true);
  Raise(kPermissionDenied);
}

void DiskServices::WriteTextFile(const std::string& name, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  WriteWhole(name, bytes, Durability::kFlushed);
}

void DiskServices::WriteTextBytes(const std::string& name, const std::string& text,
                                  Durability durability) {
  WriteWhole(name, text, durability);
}

void DiskServices::WriteNamedFile(const std::string& name, const std::string& bytes,
                                  Durability durability) {
  WriteWhole(name, bytes, durability, true);
}

void DiskServices::AppendTextFile(const std::string& name, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  while (true) {
    FileOutcome appended = AppendWhole(PathOf(name), bytes, Durability::kUnflushed, name);
    if (appended.Ok()) return;
    FailOutcome(appended, name);
  }
}

namespace {

// Closes descriptors on a few threads at once. The last reference to a file
// that a rename replaced frees it, which costs the file system a while per
// file; several of these run side by side.
void CloseTogether(std::vector<int>& fds) {
  const size_t threads = std::min<size_t>(4, fds.size() / 16);
  if (threads < 2) {
    for (int fd : fds) ::close(fd);
  } else {
    auto closeEvery = [&fds, threads](size_t first) {
      for (size_t i = first; i < fds.size(); i += threads) ::close(fds[i]);
    };
    std::vector<std::thread> closers;
    closers.reserve(threads);
    for (size_t t = 1; t < threads; ++t) {
      try {
        closers.emplace_back(closeEvery, t);
      } catch (const std::system_error&) {
        closeEvery(t);  // no thread to spare: this one does that share too
      }
    }
    closeEvery(0);
    for (auto& closer : closers) closer.join();
  }
  fds.clear();
}

}  // namespace

// Makes a rename itself durable: the new name reaches the disk too.
void DiskServices::SyncDirectory() { SyncFolder(directory_); }

namespace {

// A fresh name of the temporaries' own pattern (.SW, six letters or digits,
// .TMP) in `directory`, its path in `path`: `make` (the creating call,
// exclusive, so never through a name that exists, a planted link
// included) is tried with fresh names while it fails with EEXIST. Its
// result, -1 with errno on failure.
template <typename Make>
int UnderFreshName(const std::string& directory, uint64_t& state, std::string& path, Make make) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    uint64_t random = (state += 0x9E3779B97F4A7C15ULL);
    random = (random ^ (random >> 30)) * 0xBF58476D1CE4E5B9ULL;
    random = (random ^ (random >> 27)) * 0x94D049BB133111EBULL;
    random ^= random >> 31;
    std::string name = ".SW";
    for (int i = 0; i < 6; ++i, random /= 62) name += kChars[random % 62];
    path = directory + "/" + name + ".TMP";
    const int result = make(path);
    if (result >= 0 || errno != EEXIST) return result;
  }
  errno = EEXIST;
  return -1;
}

// A fresh temporary created with the mode a new file gets: the umask
// applies, so no change of mode follows. -1 with errno on failure.
int CreateFreshTemporary(const std::string& directory, uint64_t& state, std::string& path) {
  return UnderFreshName(directory, state, path, [](const std::string& fresh) {
    return ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  });
}

}  // namespace

namespace {

// The names of a directory from one reading of it, for many look-ups by
// name in any letter case: PathOf's answers without a listing per name.
class DirectoryNames {
 public:
  explicit DirectoryNames(const std::string& directory) : directory_(directory) {
    // The exact names, and the first entry in directory order of each name
    // in capitals.
    if (DIR* dir = ::opendir(directory.c_str())) {
      while (dirent* entry = ::readdir(dir)) {
        exact_.emplace(entry->d_name, true);
        byCapitals_.emplace(Upper(entry->d_name), entry->d_name);
      }
      ::closedir(dir);
    }
  }
  // The path of a name, and whether the directory holds a file by it.
  std::string PathOf(const std::string& name, bool& listed) const {
    listed = true;
    if (exact_.count(name) > 0) return directory_ + "/" + name;
    std::string wanted = Upper(name);
    auto found = byCapitals_.find(wanted);
    listed = found != byCapitals_.end();
    return directory_ + "/" + (listed ? found->second : wanted);
  }

 private:
  const std::string& directory_;
  std::unordered_map<std::string, bool> exact_;
  std::unordered_map<std::string, std::string> byCapitals_;
};

// Where the state of CreateFreshTemporary's names starts: a run's own.
uint64_t FreshNameSeed() {
  uint64_t seed = std::random_device{}();
  return seed << 32 ^ std::random_device{}();
}

}  // namespace

// Copies of files that are new, made with no name at all (O_TMPFILE) and
// named only once they are on the disk: a crash before leaves nothing of
// them, and the directory never gains and loses a temporary's name for
// them. Whether they can be named here is found with the first such copy,
// which is named a temporary that way; where it cannot (an older kernel
// for a user other than root), or the file system makes no such files,
// every copy has a temporary's name. Each is held open until it is named,
// in the room ReserveRoomForCopies made in the descriptor table; copies
// beyond it are named temporaries too.
namespace {
constexpr int kMostCopiesHeld = 1024;
std::atomic<int> gCopyRoom{0};  // descriptors reserved and not held by a copy
}  // namespace

void ReserveRoomForCopies() {
  static std::once_flag reserved;
  std::call_once(reserved, [] {
    rlimit open{};
    if (::getrlimit(RLIMIT_NOFILE, &open) != 0) return;
    // As many as the hard limit lets this process open, half of them left
    // to everything else (the soft limit is kept low only for select()).
    const rlim_t wanted = 2 * static_cast<rlim_t>(kMostCopiesHeld);
    if (open.rlim_cur < wanted && open.rlim_cur < open.rlim_max) {
      rlimit raised = open;
      raised.rlim_cur = std::min(wanted, open.rlim_max);
      if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) open = raised;
    }
    const int room = static_cast<int>(std::min<rlim_t>(open.rlim_cur / 2, kMostCopiesHeld));
    if (room < 64) return;
    // A descriptor this high grows the table now, once for them all: grown
    // while other threads run, it would stop them for a while.
    const int anchor = ::open("/", O_PATH | O_CLOEXEC);
    if (anchor < 0) return;
    const int high = ::fcntl(anchor, F_DUPFD_CLOEXEC, room + 64);
    ::close(anchor);
    if (high < 0) return;
    ::close(high);
    gCopyRoom.store(room);
  });
}

class UnnamedCopies {
 public:
  explicit UnnamedCopies(std::string directory) : directory_(std::move(directory)) {}

  // A copy with no name, or (the first one) with a temporary's in `path`;
  // -1 when a named temporary is to be made instead.
  int Create(uint64_t& names, std::string& path) {
    path.clear();
    if (naming_.load(std::memory_order_acquire) == Naming::kNone) return -1;
    if (gCopyRoom.fetch_sub(1, std::memory_order_relaxed) <= 0) {
      ReturnRoom();
      return -1;
    }
    const int fd = ::open(directory_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) naming_.store(Naming::kNone);
      ReturnRoom();
      return -1;
    }
    if (naming_.load(std::memory_order_acquire) == Naming::kUnknown) {
      std::lock_guard<std::mutex> hold(finding_);
      if (naming_.load(std::memory_order_relaxed) == Naming::kUnknown) {
        if (UnderFreshName(directory_, names, path, [&](const std::string& fresh) {
              return Name(fd, fresh) == 0 ? 0 : -1;
            }) == 0) {
          naming_.store(Naming::kLinked, std::memory_order_release);
          ReturnRoom();  // named: held only until its bytes are written
          return fd;
        }
        path.clear();
        naming_.store(Naming::kNone, std::memory_order_release);
      }
    }
    if (naming_.load(std::memory_order_acquire) != Naming::kNone) return fd;
    ::close(fd);  // no way to name it
    ReturnRoom();
    return -1;
  }
  // Gives the copy held by `fd` the name `target`, where no file may be
  // (newer kernels let the file's opener link it so, older ones only
  // root). 0, else the errno.
  static int Name(int fd, const std::string& target) {
    return ::linkat(fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
  }
  // A descriptor's room given back.
  static void ReturnRoom() { gCopyRoom.fetch_add(1, std::memory_order_relaxed); }

 private:
  enum class Naming { kUnknown, kNone, kLinked };

  const std::string directory_;
  std::atomic<Naming> naming_{Naming::kUnknown};
  std::mutex finding_;
};

namespace {

// A file's new contents on the disk, waiting to be put in its place: a
// temporary of the program's own pattern, or a new file's copy with no
// name (UnnamedCopies), gone with this unless it was put in place.
class TemporaryCopy {
 public:
  TemporaryCopy() = default;
  static TemporaryCopy Named(std::string path) {
    TemporaryCopy copy;
    copy.path_ = std::move(path);
    return copy;
  }
  static TemporaryCopy Unnamed(int fd) {
    TemporaryCopy copy;
    copy.fd_ = fd;
    return copy;
  }
  TemporaryCopy(TemporaryCopy&& other) noexcept
      : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {
    other.path_.clear();
  }
  TemporaryCopy& operator=(TemporaryCopy&& other) noexcept {
    if (this != &other) {
      Close();
      path_ = std::move(other.path_);
      other.path_.clear();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~TemporaryCopy() { Close(); }

  bool Empty() const { return path_.empty() && fd_ < 0; }
  // Removes the copy.
  void Discard() {
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
    Close();
  }
  // Puts the copy in place as `target`, over a file by that name (a copy
  // with no name is linked where no file is, else named a fresh temporary
  // and renamed like the others). 0, else the errno: the copy is still there.
  int PutAt(const std::string& directory, uint64_t& names, const std::string& target) {
    if (fd_ >= 0) {
      const int err = UnnamedCopies::Name(fd_, target);
      if (err != EEXIST) {
        if (err == 0) Close();
        return err;
      }
      // A file came by that name since the directory was read: the copy
      // takes a temporary's name and replaces it as the others do.
      if (UnderFreshName(directory, names, path_, [&](const std::string& fresh) {
            return UnnamedCopies::Name(fd_, fresh) == 0 ? 0 : -1;
          }) != 0) {
        path_.clear();
        return errno;
      }
      Close();
    }
    if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
    path_.clear();
    return 0;
  }

 private:
  void Close() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    UnnamedCopies::ReturnRoom();
  }

  std::string path_;
  int fd_ = -1;
};

// Writes `bytes`, the new contents of file `name`, to a copy: one with no
// name when the file is new and `unnamed` can make one, else a fresh
// temporary with the mode of the file it will replace (a new one has the
// umask's already). 0, else the errno, with what was made in `copy`.
int WriteCopy(const std::string& directory, uint64_t& names, const DirectoryNames& listing, mode_t newMode,
              UnnamedCopies& unnamed, const std::string& name, std::string_view bytes,
              TemporaryCopy& copy) {
  copy = TemporaryCopy();
  bool listed = false;
  const std::string target = listing.PathOf(name, listed);
  std::string path;
  int fd = listed ? -1 : unnamed.Create(names, path);
  const bool held = fd >= 0 && path.empty();
  if (fd < 0 && (fd = CreateFreshTemporary(directory, names, path)) < 0) return errno;
  struct stat old {};
  if (listed && ::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) && (old.st_mode & 07777) != newMode)
    ::fchmod(fd, old.st_mode & 07777);
  const int err = WriteAll(fd, bytes, name);
  if (held) {
    copy = TemporaryCopy::Unnamed(fd);
  } else {
    copy = TemporaryCopy::Named(std::move(path));
    ::close(fd);
  }
  return err;
}

// Copies written ahead side by side: the file system names new files one
// at a time, but one copy's bytes go in while the next is named.
constexpr size_t kAheadWriters = 3;

}  // namespace

// The threads that write copies ahead of a ReplaceFiles, each taking the
// next copy asked for. A copy that cannot be written is removed and no
// more are tried: ReplaceFiles writes those files itself and meets the
// failure there. Of two copies of the same file the one asked for later is
// kept, whichever was written first. Bytes given with a copy are let go
// once it is written; those of a copy not written are handed back.
class DiskServices::AheadWriter {
 public:
  struct Copy {
    TemporaryCopy copy;
    std::optional<std::string_view> bytes;  // the caller's; none when they were given
    uint64_t order = 0;                     // when it was asked for
  };
  struct Written {
    std::unordered_map<std::string, Copy> copies;  // by file name
    std::unordered_map<std::string, std::string> unwritten;  // given bytes no copy was written of
  };
  // Throws std::system_error when not even one thread can be started.
  AheadWriter(std::string directory, UnnamedCopies& unnamed, size_t threads)
      : directory_(std::move(directory)), newMode_(NewFileMode()), unnamed_(unnamed) {
    threads_.emplace_back([this] { Run(); });
    for (size_t i = 1; i < threads; ++i) {
      try {
        threads_.emplace_back([this] { Run(); });
      } catch (const std::system_error&) {
        break;  // the ones started write every copy
      }
    }
  }
  ~AheadWriter() {
    for (auto& [name, copy] : Finish().copies) copy.copy.Discard();
  }
  AheadWriter(const AheadWriter&) = delete;
  AheadWriter& operator=(const AheadWriter&) = delete;

  // A copy of the caller's `bytes`, or of bytes `given` with it.
  void Add(const std::string& name, std::string_view bytes, std::optional<std::string> given = std::nullopt) {
    bool waiting;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      queue_.push_back(Asked{name, bytes, std::move(given), ++asked_});
      waiting = waiting_ > 0;
    }
    if (waiting) wake_.notify_one();  // a busy thread finds the copy when it looks again
  }
  // Waits for every copy asked for and hands the written ones over, by
  // file name, with the given bytes of those not written; the copies are
  // the caller's to rename or remove from then on.
  Written Finish() {
    if (!threads_.empty()) {
      {
        std::lock_guard<std::mutex> hold(mutex_);
        closed_ = true;
      }
      wake_.notify_all();
      for (std::thread& thread : threads_) thread.join();
      threads_.clear();
    }
    return std::move(written_);
  }

 private:
  struct Asked {
    std::string name;
    std::string_view bytes;
    std::optional<std::string> given;
    uint64_t order = 0;
  };

  void Run() {
    const DirectoryNames listing(directory_);
    uint64_t names = FreshNameSeed();  // each thread's own run of fresh names
    while (true) {
      Asked next;
      bool skip;
      {
        std::unique_lock<std::mutex> hold(mutex_);
        ++waiting_;
        wake_.wait(hold, [this] { return closed_ || !queue_.empty(); });
        --waiting_;
        if (queue_.empty()) return;
        next = std::move(queue_.front());
        queue_.pop_front();
        skip = failed_;
      }
      TemporaryCopy written;
      const int err = skip ? -1 : WriteCopy(directory_, names, listing, newMode_, unnamed_, next.name,
                                            next.given ? std::string_view(*next.given) : next.bytes, written);
      if (err != 0) written.Discard();
      std::optional<std::string_view> bytes;  // what ReplaceFiles compares, for the caller's bytes
      if (!next.given) bytes = next.bytes;
      if (err == 0) next.given.reset();  // the copy holds them now
      std::lock_guard<std::mutex> hold(mutex_);
      if (err > 0) failed_ = true;
      Copy& copy = written_.copies[next.name];
      if (copy.order > next.order) {
        written.Discard();  // a later copy of the same file is in already
        continue;
      }
      copy.copy.Discard();  // an older copy of the same file
      if (err == 0) {
        copy = Copy{std::move(written), bytes, next.order};
        written_.unwritten.erase(next.name);
      } else {
        written_.copies.erase(next.name);
        if (next.given) written_.unwritten[next.name] = std::move(*next.given);
      }
    }
  }

  const std::string directory_;
  const mode_t newMode_;
  UnnamedCopies& unnamed_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Asked> queue_;
  uint64_t asked_ = 0;
  bool closed_ = false;
  bool failed_ = false;
  int waiting_ = 0;  // threads waiting for a copy to write
  Written written_;
  std::vector<std::thread> threads_;
};

DiskServices::~DiskServices() {
  DiscardAhead();
  CloseAll();
  if (setFaultHook_) SetFileFaultHook({});
}

UnnamedCopies& DiskServices::Unnamed() {
  if (!unnamed_) unnamed_ = std::make_unique<UnnamedCopies>(directory_);
  return *unnamed_;
}

bool DiskServices::StartWritingAhead() {
  if (readOnly_ || FileFaultHookSet()) return false;
  if (!ahead_) {
    try {
      ahead_ = std::make_unique<AheadWriter>(directory_, Unnamed(),
                                             std::min(kAheadWriters, std::max<size_t>(1, SpareProcessors())));
    } catch (const std::system_error&) {
      return false;  // no thread to spare: ReplaceFiles writes every copy
    }
  }
  return true;
}

void DiskServices::WriteAhead(const std::string& name, std::string_view bytes) {
  if (StartWritingAhead()) ahead_->Add(name, bytes);
}

void DiskServices::GiveAhead(const std::string& name, std::string bytes) {
  if (StartWritingAhead()) {
    given_.erase(name);
    ahead_->Add(name, {}, std::move(bytes));
  } else {
    given_[name] = std::move(bytes);
  }
}

void DiskServices::DiscardAhead() {
  ahead_.reset();
  given_.clear();
}

std::vector<std::string> DiskServices::ReadOnlyAmong(const std::vector<std::string>& names) {
  const DirectoryNames listing(directory_);
  // Many files are looked at side by side, a share of them on each thread.
  constexpr size_t kNamesAJob = 256, kLookers = 3;
  const size_t jobs = (names.size() + kNamesAJob - 1) / kNamesAJob;
  std::vector<char> readOnly(names.size(), 0);
  auto look = [&](size_t job, size_t) {
    for (size_t i = job * kNamesAJob; i < names.size() && i < (job + 1) * kNamesAJob; ++i) {
      bool listed = false;
      const std::string path = listing.PathOf(names[i], listed);
      struct stat st {};
      if (!listed || ::lstat(path.c_str(), &st) != 0) continue;
      // A link's own mode says nothing of the file it names.
      const bool noWriteBits = S_ISREG(st.st_mode) ? (st.st_mode & 0222) == 0 : WithoutWritePermission(path);
      readOnly[i] = readOnly_ || noWriteBits || ::access(path.c_str(), W_OK) != 0;
    }
  };
  {
    Workers looking(jobs, std::min({kLookers, SpareProcessors(), jobs > 0 ? jobs - 1 : 0}), jobs,
                    [](size_t, size_t) {}, look);
    for (size_t job = 0; job < jobs; ++job) looking.Wait(job);
  }
  std::vector<std::string> found;
  for (size_t i = 0; i < names.size(); ++i)
    if (readOnly[i]) found.push_back(names[i]);
  return found;
}

void DiskServices::ReplaceFiles(const std::vector<std::pair<std::string, std::string>>& files,
                                const std::vector<std::string>& given) {
  // Each name's path found in one reading of the directory, not one per file.
  const DirectoryNames listing(directory_);
  auto pathOf = [&](const std::string& name, bool& listed) { return listing.PathOf(name, listed); };
  uint64_t names = FreshNameSeed();
  const mode_t newMode = NewFileMode();
  AheadWriter::Written ahead;
  if (ahead_) ahead = ahead_->Finish();
  ahead_.reset();
  for (auto& [name, bytes] : given_) ahead.unwritten[name] = std::move(bytes);
  given_.clear();
  // Bytes given away cannot be written again: a failure here ends the save.
  std::optional<FailuresThrown> thrown;
  if (!given.empty()) thrown.emplace(*this);
  std::vector<const std::string*> order;  // the names, in the order they are renamed
  for (const auto& file : files) order.push_back(&file.first);
  for (const std::string& name : given) {
    // A name no bytes were given for would be written empty.
    auto found = ahead.copies.find(name);
    if ((found == ahead.copies.end() || found->second.bytes) && ahead.unwritten.count(name) == 0)
      throw std::logic_error("ReplaceFiles: no bytes were given for " + name);
    order.push_back(&name);
  }
  while (true) {
    std::vector<TemporaryCopy> copies;
    int err = 0;
    std::string failed;
    for (size_t i = 0; i < order.size() && err == 0; ++i) {
      const std::string& name = *order[i];
      failed = name;
      if ((err = Fault("open", name)) != 0) break;
      // A fresh name of the temporaries' own pattern, created exclusively,
      // so a copy a crash leaves behind is cleared at the next start; a new
      // file's copy has no name until the renames, and a crash leaves none.
      // A copy written ahead with these very bytes is taken as it is, as
      // is the copy of bytes given.
      const bool isGiven = i >= files.size();
      auto found = ahead.copies.find(name);
      const bool copied = found != ahead.copies.end() && !found->second.bytes == isGiven;
      std::string_view bytes;
      if (!isGiven) {
        bytes = files[i].second;
      } else if (auto unwritten = ahead.unwritten.find(name); unwritten != ahead.unwritten.end()) {
        bytes = unwritten->second;
      }
      if (copied && (isGiven || (found->second.bytes->data() == bytes.data() ? found->second.bytes->size() == bytes.size()
                                                                              : *found->second.bytes == bytes))) {
        copies.push_back(std::move(found->second.copy));
        ahead.copies.erase(found);
        continue;
      }
      TemporaryCopy copy;
      err = WriteCopy(directory_, names, listing, newMode, Unnamed(), name, bytes, copy);
      if (!copy.Empty()) copies.push_back(std::move(copy));
    }
    // The copies written ahead that no file took are not wanted.
    for (auto& [name, copy] : ahead.copies) copy.copy.Discard();
    ahead.copies.clear();
    if (err == 0 && (err = Fault("fsync", failed)) == 0) {
      int dir = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (dir < 0 || ::syncfs(dir) != 0) err = errno;
      if (dir >= 0) ::close(dir);
    }
    // Every copy is on the disk: from here on each rename is a whole step.
    // The files replaced are held (by path only) until a batch of them is
    // freed together.
    std::vector<int> replaced;
    for (size_t i = 0; i < copies.size() && err == 0; ++i) {
      failed = *order[i];
      if ((err = Fault("rename", failed)) != 0) break;
      bool listed = false;
      const std::string target = pathOf(failed, listed);
      // A file there is held (by path only) so that it is freed later.
      const int old = listed ? ::open(target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC) : -1;
      err = copies[i].PutAt(directory_, names, target);
      if (old >= 0) replaced.push_back(old);
      if (replaced.size() >= 128) CloseTogether(replaced);
    }
    CloseTogether(replaced);
    if (err == 0) return SyncDirectory();
    for (auto& copy : copies) copy.Discard();
    Fail(FailureCodeForErrno(err));
  }
}

void DiskServices::DiscardFile(const std::string& name) { ::unlink(PathOf(name).c_str()); }

void DiskServices::DeleteFile(const std::string& name) {
  while (true) {
    int err = Fault("unlink", name);
    if (err == 0 && ::unlink(PathOf(name).c_str()) == 0) return;
    if (err == 0) err = errno;
    FailErrno(err, name);
  }
}

void DiskServices::RenameFile(const std::string& oldName, const std::string& newName) {
  while (true) {
    int err = Fault("rename", oldName);
    if (err == 0 && ::rename(PathOf(oldName).c_str(), PathOf(newName).c_str()) == 0) {
      SyncDirectory();
      return;
    }
    if (err == 0) err = errno;
    FailErrno(err, oldName);
  }
}

std::vector<std::string> DiskServices::LeftoverTemporaries() {
  std::vector<std::string> leftovers;
  DIR* dir = ::opendir(directory_.c_str());
  if (dir == nullptr) return leftovers;
  while (dirent* entry = ::readdir(dir))
    if (IsTemporaryName(entry->d_name)) leftovers.push_back(entry->d_name);
  ::closedir(dir);
  std::sort(leftovers.begin(), leftovers.end());
  return leftovers;
}

void DiskServices::RemoveLeftoverTemporaries() {
  if (readOnly_) return;
  for (const std::string& name : LeftoverTemporaries()) ::unlink((directory_ + "/" + name).c_str());
}

std::string DiskServices::WhyUnreadable(const std::string& name) {
  int err = 0;
  std::string reason;
  int fd = OpenRegular(PathOf(name), O_RDONLY, err, reason);
  if (fd < 0) return reason;
  ::close(fd);
  return {};
}

bool DiskServices::NameTaken(const std::string& name) {
  if (name.empty() || name.size() > 79) return false;
  struct stat st {};
  return ::lstat(PathOf(name).c_str(), &st) == 0;
}

bool DiskServices::MayWriteFile(const std::string& name) {
  const std::string path = PathOf(name);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return true;
  return !readOnly_ && !WithoutWritePermission(path) && ::access(path.c_str(), W_OK) == 0;
}

bool DiskServices::FileExists(const std::string& name) {
  if (name.empty() || name.size() > 79) return false;
  int err = 0;
  std::string reason;
  int fd = OpenRegular(PathOf(name), O_RDONLY, err, reason);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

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
  unsigned long long bytes = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
  return bytes > static_cast<unsigned long long>(INT32_MAX) ? INT32_MAX : static_cast<int64_t>(bytes);
}

std::string DiskServices::CurrentDirectory() const {
  char buffer[4096];
  std::string path = directory_;
  if (directory_ == "." && ::getcwd(buffer, sizeof buffer) != nullptr) path = buffer;
  while (!path.empty() && path[0] == '/') path.erase(0, 1);
  if (path.size() > 64) path = path.substr(path.size() - 64);
  return path;
}

}  // namespace sw
