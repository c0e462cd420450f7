// One program per collection. The full-screen program and every command that
// changes files hold a kernel lock (flock) on a lock file in the collection's
// directory for as long as they run. The kernel drops the lock when the
// process ends in any way, so a crash never leaves a stale lock behind.
#pragma once

#include <string>

namespace sw {

// The lock file's name in the collection directory.
inline constexpr char kLockFileName[] = "SWLOCK.LCK";

class DirectoryLock {
 public:
  enum class State {
    kHeld,        // this process holds the directory
    kBusy,        // another process holds it (of this user or another)
    kReadOnly,    // no lock can be made there: the collection may be read, never written
    kRefused,     // the lock file is not a regular file (a planted link)
    kUnusable,    // the lock file is there but cannot be opened or locked
  };

  // Tries once, without waiting, to take the lock of `directory`.
  static DirectoryLock Acquire(const std::string& directory);

  DirectoryLock(DirectoryLock&& other) noexcept;
  DirectoryLock& operator=(DirectoryLock&& other) noexcept;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock();

  State state() const { return state_; }
  // True when the caller may go on reading: the lock is held, or no lock
  // can be made in the directory. Then nothing may be written: another
  // program may read it at the same time (a read-only disk, or a directory
  // the user may not write, whose files may still be writable).
  bool MayProceed() const { return state_ == State::kHeld || state_ == State::kReadOnly; }
  // True when the caller may change files: the lock is held.
  bool MayWrite() const { return state_ == State::kHeld; }
  // Plain words for the user when the caller may not go on (or, for
  // kReadOnly, may not write).
  std::string Message() const;

 private:
  DirectoryLock(State state, int fd, std::string directory, int error = 0)
      : state_(state), fd_(fd), directory_(std::move(directory)), error_(error) {}
  void Release();

  State state_;
  int fd_;
  std::string directory_;
  int error_ = 0;  // why a lock file there could not be used
};

}  // namespace sw
