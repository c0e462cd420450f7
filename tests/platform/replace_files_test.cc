#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/disk.h"
#include "test_program.h"

namespace sw {
namespace {

std::vector<std::string> Names(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReplaceFilesTest, ReplacesEveryFileInAnyLetterCaseAndLeavesNoCopy) {
  test::TempDir dir;
  dir.Write("topsbsbl.d92", "old");
  DiskServices disk(dir.path());
  disk.ReplaceFiles({{"TOPSBSBL.D92", "new"}, {"FLERBSBL.D91", "made"}});
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"FLERBSBL.D91", "topsbsbl.d92"}));
  EXPECT_EQ(dir.Read("topsbsbl.d92"), "new");
  EXPECT_EQ(dir.Read("FLERBSBL.D91"), "made");
}

TEST(ReplaceFilesTest, ACopyThatCannotBeWrittenChangesNoFile) {
  test::TempDir dir;
  dir.Write("TOPSBSBL.D92", "old");
  DiskServices disk(dir.path());
  disk.SetFaultHook([](const std::string& operation, const std::string& name) {
    return operation == "write" && name == "FLERBSBL.D91" ? ENOSPC : 0;
  });
  try {
    disk.ReplaceFiles({{"TOPSBSBL.D92", "new"}, {"FLERBSBL.D91", "made"}});
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), kDiskFull);
  }
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"TOPSBSBL.D92"});
  EXPECT_EQ(dir.Read("TOPSBSBL.D92"), "old");
}

// The copies wait on the disk under temporary names until the renames; a
// crash there leaves them, and the next start must know them for its own.
TEST(ReplaceFilesTest, CopiesLeftByACrashAreClearedByTheNextStart) {
  test::TempDir dir;
  dir.Write("TOPSBSBL.D92", "old");
  std::vector<std::string> waiting;
  {
    DiskServices disk(dir.path());
    disk.SetFaultHook([&](const std::string& operation, const std::string&) {
      if (operation == "fsync") waiting = Names(dir.path());
      return 0;
    });
    disk.ReplaceFiles({{"TOPSBSBL.D92", "new"}, {"FLERBSBL.D91", "made"}});
  }
  ASSERT_EQ(waiting.size(), 3u);  // the old file and the two copies
  for (const std::string& name : waiting)
    if (name != "TOPSBSBL.D92") dir.Write(name, "left by a crash");
  DiskServices(dir.path()).RemoveLeftoverTemporaries();
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"FLERBSBL.D91", "TOPSBSBL.D92"}));
}

}  // namespace
}  // namespace sw
