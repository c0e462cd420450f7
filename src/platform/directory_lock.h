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
    kBusy,        // another process holds it
    kReadOnly,    // the directory cannot be written: nothing to protect
    kRefused,     // the lock file is not a regular file (a planted link)
  };

  // Tries once, without waiting, to take the lock of `directory`.
  static DirectoryLock Acquire(const std::string& directory);

  DirectoryLock(DirectoryLock&& other) noexcept;
  DirectoryLock& operator=(DirectoryLock&& other) noexcept;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock();

  State state() const { return state_; }
  // True when the caller may go on: the lock is held, or the directory is
  // read-only (no program can change its files then).
  bool MayProceed() const { return state_ == State::kHeld || state_ == State::kReadOnly; }
  // Plain words for the user when the caller may not go on.
  std::string Message() const;

 private:
  DirectoryLock(State state, int fd, std::string directory)
      : state_(state), fd_(fd), directory_(std::move(directory)) {}
  void Release();

  State state_;
  int fd_;
  std::string directory_;
};

}  // namespace sw
