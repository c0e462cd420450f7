#include "platform/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace sw {

namespace {

std::string FullPath(const std::string& directory) {
  char* resolved = ::realpath(directory.c_str(), nullptr);
  if (!resolved) return directory;
  std::string path(resolved);
  std::free(resolved);
  return path;
}

}  // namespace

DirectoryLock DirectoryLock::Acquire(const std::string& directory) {
  std::string path = directory + "/" + kLockFileName;
  // Never through a link: a planted SWLOCK.LCK must not create or lock a
  // file elsewhere.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    int err = errno;
    if (err == ELOOP || err == ENXIO || err == EISDIR || err == EWOULDBLOCK)
      return DirectoryLock(State::kRefused, -1, directory);
    if (err != EROFS && err != EACCES && err != EPERM)
      return DirectoryLock(State::kUnusable, -1, directory, err);
    // A lock file this user may not write (another user's) is locked
    // through a descriptor for reading: flock does not ask for more. One
    // that cannot be opened at all protects another user's work: refused.
    fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
      int readErr = errno;
      // No lock file, and none can be made: a read-only disk, or a
      // directory the user may not write.
      if (readErr == ENOENT) return DirectoryLock(State::kReadOnly, -1, directory, err);
      if (readErr == ELOOP || readErr == ENXIO || readErr == EISDIR)
        return DirectoryLock(State::kRefused, -1, directory);
      return DirectoryLock(State::kUnusable, -1, directory, readErr);
    }
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return DirectoryLock(State::kRefused, -1, directory);
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return DirectoryLock(State::kBusy, -1, directory);
    return DirectoryLock(State::kUnusable, -1, directory, err);
  }
  return DirectoryLock(State::kHeld, fd, directory);
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept
    : state_(other.state_), fd_(std::exchange(other.fd_, -1)), directory_(std::move(other.directory_)) {}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
  if (this != &other) {
    Release();
    state_ = other.state_;
    fd_ = std::exchange(other.fd_, -1);
    directory_ = std::move(other.directory_);
  }
  return *this;
}

DirectoryLock::~DirectoryLock() { Release(); }

void DirectoryLock::Release() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor drops the lock
  fd_ = -1;
}

std::string DirectoryLock::Message() const {
  std::string where = FullPath(directory_);
  switch (state_) {
    case State::kBusy:
      return "Another STACKWISE is working in " + where +
             ". Leave it first (or wait for it to finish), then try again.";
    case State::kRefused:
      return std::string(kLockFileName) + " in " + where +
             " is not a regular file (a link, a directory or a device). Remove it, then try again.";
    case State::kUnusable:
      return std::string(kLockFileName) + " in " + where + " cannot be used (" +
             std::strerror(error_) +
             "): another user's STACKWISE may be working there. Leave it first, or have its owner "
             "remove the file, then try again.";
    case State::kReadOnly:
      return "The collection in " + where +
             " is read-only: no lock can be made there, so nothing can be written.";
    case State::kHeld:
      break;
  }
  return {};
}

}  // namespace sw
