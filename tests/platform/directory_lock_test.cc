#include "platform/directory_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace sw {
namespace {

class DirectoryLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("swlock-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

TEST_F(DirectoryLockTest, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  DirectoryLock first = DirectoryLock::Acquire(dir_);
  ASSERT_EQ(first.state(), DirectoryLock::State::kHeld);
  DirectoryLock second = DirectoryLock::Acquire(dir_);
  EXPECT_EQ(second.state(), DirectoryLock::State::kBusy);
  EXPECT_FALSE(second.MayProceed());
  EXPECT_NE(second.Message().find("Another STACKWISE is working in"), std::string::npos);
  { DirectoryLock released = std::move(first); }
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
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_EQ(DirectoryLock::Acquire(dir_).state(), DirectoryLock::State::kBusy);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(DirectoryLock::Acquire(dir_).state(), DirectoryLock::State::kHeld);
}

TEST_F(DirectoryLockTest, PlantedLinkIsNeverFollowed) {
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
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  DirectoryLock lock = DirectoryLock::Acquire(dir_);
  EXPECT_EQ(lock.state(), DirectoryLock::State::kReadOnly);
  EXPECT_TRUE(lock.MayProceed());
}

}  // namespace
}  // namespace sw
