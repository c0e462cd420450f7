/*
 * Checks which state a directory lock reports when the directory is free, already locked,
 * read-only, holds a link in place of the lock file, or is used by another user. The fixture gives
 * each test its own empty directory. A lock lasts as long as the object holding it, so the scopes,
 * moves and resets decide when the next Acquire can succeed. Where a second process is needed, a
 * forked child acquires the lock and sends one byte through a pipe, which the parent waits for
 * before it goes on.
 */
#include "platform/directory_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace sw {
namespace {

class DirectoryLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart, and the test name keeps
    // the tests of one program apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("swlock-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // ReadOnlyDirectoryMayStillBeRead takes the write permission away, and without it a user other
    // than root could not delete the entries inside.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

TEST_F(DirectoryLockTest, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  DirectoryLock first = DirectoryLock::Acquire(dir_);
  ASSERT_EQ(first.state(), DirectoryLock::State::kHeld);
  // The same process asks again and is still refused, so exclusion holds between lock objects and
  // not just between processes.
  DirectoryLock second = DirectoryLock::Acquire(dir_);
  EXPECT_EQ(second.state(), DirectoryLock::State::kBusy);
  EXPECT_FALSE(second.MayProceed());
  EXPECT_NE(second.Message().find("Another STACKWISE is working in"), std::string::npos);
  { DirectoryLock released = std::move(first); }
  // The moved lock ended with its block while `first` is still alive, so this succeeds only if the
  // move took the hold away from `first`.
  EXPECT_EQ(DirectoryLock::Acquire(dir_).state(), DirectoryLock::State::kHeld);
}

TEST_F(DirectoryLockTest, KilledHolderLeavesNoStaleLock) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DirectoryLock lock = DirectoryLock::Acquire(dir_);
    char c = lock.state() == DirectoryLock::State::kHeld ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    ::pause();
    ::_exit(0);
  }
  char c = 0;
  // Blocks until the child has tried to lock; otherwise the parent could get there first and find
  // the directory free.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_EQ(DirectoryLock::Acquire(dir_).state(), DirectoryLock::State::kBusy);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // SIGKILL runs no destructor, and waitpid returned only after the child had ended, so the system
  // alone must have dropped the lock.
  EXPECT_EQ(DirectoryLock::Acquire(dir_).state(), DirectoryLock::State::kHeld);
}

TEST_F(DirectoryLockTest, PlantedLinkIsNeverFollowed) {
  // The target does not exist, so creating a file through the link would make it appear, which the
  // last check would notice.
  auto target = dir_ / "elsewhere";
  std::filesystem::create_symlink(target, dir_ / kLockFileName);
  DirectoryLock lock = DirectoryLock::Acquire(dir_);
  EXPECT_EQ(lock.state(), DirectoryLock::State::kRefused);
  EXPECT_FALSE(lock.MayProceed());
  EXPECT_NE(lock.Message().find("not a regular file"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(DirectoryLockTest, ReadOnlyDirectoryMayStillBeRead) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  // Read and execute still let the directory be listed and entered, but no lock file can be
  // created in it.
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  DirectoryLock lock = DirectoryLock::Acquire(dir_);
  EXPECT_EQ(lock.state(), DirectoryLock::State::kReadOnly);
  EXPECT_TRUE(lock.MayProceed());
}

// The state another user (nobody) meets in the directory, taken in a child
// that drops to that user; -1 when it could not.
int StateOfAnotherUser(const std::filesystem::path& dir) {
  int result[2];
  if (::pipe(result) != 0) return -1;
  pid_t child = ::fork();
  if (child == 0) {
    char state = -1;
    // The groups must change before the user: once the user id is no longer root's, the process
    // may not change them.
    if (::setresgid(65534, 65534, 65534) == 0 && ::setgroups(0, nullptr) == 0 &&
        ::setresuid(65534, 65534, 65534) == 0)
      state = static_cast<char>(DirectoryLock::Acquire(dir).state());
    (void)!::write(result[1], &state, 1);
    ::_exit(0);
  }
  char state = -1;
  if (child < 0 || ::read(result[0], &state, 1) != 1) state = -1;
  ::waitpid(child, nullptr, 0);
  ::close(result[0]);
  ::close(result[1]);
  return state;
}

// One writer per collection for every user: another user's lock file is
// locked through a descriptor for reading, one that cannot be opened at all
// is refused (never "nothing to protect"), and a directory where no lock
// can be made is read-only: it may be read, never written.
TEST_F(DirectoryLockTest, AnotherUserIsKeptOutOrReadsOnly) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can be another user";
  using std::filesystem::perms;
  struct Case {
    const char* what;
    perms directory;
    perms lockFile;  // perms::none: no lock file
    bool heldHere;
    DirectoryLock::State state;
  } cases[] = {
      {"a lock of 0644 held here", perms::all, perms(0644), true, DirectoryLock::State::kBusy},
      {"a lock of 0600 held here", perms::all, perms(0600), true, DirectoryLock::State::kUnusable},
      {"a lock of 0600 not held", perms::all, perms(0600), false, DirectoryLock::State::kUnusable},
      {"a lock of 0644 not held", perms::all, perms(0644), false, DirectoryLock::State::kHeld},
      {"no lock in a directory of 0755", perms(0755), perms::none, false, DirectoryLock::State::kReadOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A lock file left from the case before would bring its mode along, and the last case needs
    // none at all.
    std::filesystem::remove(dir_ / kLockFileName);
    std::filesystem::permissions(dir_, c.directory);
    std::optional<DirectoryLock> here;
    if (c.lockFile != perms::none) {
      here.emplace(DirectoryLock::Acquire(dir_));
      ASSERT_EQ(here->state(), DirectoryLock::State::kHeld);
      std::filesystem::permissions(dir_ / kLockFileName, c.lockFile);
      // Lets go of the lock but leaves its file: the 0600 case not held expects kUnusable,
      // although the directory would let the other user create a new one.
      if (!c.heldHere) here.reset();
    }
    const int state = StateOfAnotherUser(dir_);
    ASSERT_NE(state, -1) << "cannot become another user";
    EXPECT_EQ(static_cast<DirectoryLock::State>(state), c.state);
  }
}

TEST_F(DirectoryLockTest, OnlyAHeldLockMayWrite) {
  DirectoryLock lock = DirectoryLock::Acquire(dir_);
  EXPECT_TRUE(lock.MayWrite());
  DirectoryLock second = DirectoryLock::Acquire(dir_);
  EXPECT_FALSE(second.MayWrite());
  EXPECT_FALSE(second.MayProceed());
}

}  // namespace
}  // namespace sw
