#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <thread>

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

// A new file's copy, where the file system allows, has no name while it
// waits for the disk: a crash then leaves nothing of it, and only the
// first (which finds how such copies are named) is a temporary. The new
// files still follow the umask, and a file another program made by a new
// file's name meanwhile is replaced as a rename would replace it.
TEST(ReplaceFilesTest, CopiesOfNewFilesHaveNoNameUntilTheyAreInPlace) {
  ReserveRoomForCopies();
  test::TempDir dir;
  dir.Write("TOPSBSBL.D92", "old");
  std::vector<std::string> waiting;
  const mode_t mask = ::umask(027);
  {
    DiskServices disk(dir.path());
    disk.SetFaultHook([&](const std::string& operation, const std::string& name) {
      if (operation == "fsync") waiting = Names(dir.path());
      if (operation == "rename" && name == "SCORBSBL.D89") dir.Write("SCORBSBL.D89", "another program's");
      return 0;
    });
    disk.ReplaceFiles({{"TOPSBSBL.D92", "new"}, {"FLERBSBL.D91", "made"}, {"MIXDBSBL.D90", "made too"},
                       {"SCORBSBL.D89", "ours"}, {"UPCKBSBL.D88", "last"}});
  }
  ::umask(mask);
  // The old file, its copy and the first new file's copy.
  EXPECT_EQ(waiting.size(), 3u);
  EXPECT_EQ(Names(dir.path()),
            (std::vector<std::string>{"FLERBSBL.D91", "MIXDBSBL.D90", "SCORBSBL.D89", "TOPSBSBL.D92", "UPCKBSBL.D88"}));
  EXPECT_EQ(dir.Read("TOPSBSBL.D92"), "new");
  EXPECT_EQ(dir.Read("MIXDBSBL.D90"), "made too");
  EXPECT_EQ(dir.Read("SCORBSBL.D89"), "ours");
  EXPECT_EQ(dir.Read("UPCKBSBL.D88"), "last");
  using std::filesystem::perms;
  EXPECT_EQ(std::filesystem::status(dir.File("UPCKBSBL.D88")).permissions() & perms::all,
            perms::owner_read | perms::owner_write | perms::group_read);

  // A save that fails among the renames leaves the files put in place
  // before the failure and nothing of the others.
  DiskServices disk(dir.path());
  disk.SetFaultHook([](const std::string& operation, const std::string& name) {
    return operation == "rename" && name == "BOANBSBL.D86" ? EACCES : 0;
  });
  EXPECT_THROW(disk.ReplaceFiles({{"BOANBSBL.D87", "in"}, {"DOSSBSBL.D87", "in"}, {"BOANBSBL.D86", "never"},
                                  {"DOSSBSBL.D86", "never"}}),
               Failure);
  std::vector<std::string> names = Names(dir.path());
  EXPECT_EQ(std::count(names.begin(), names.end(), "BOANBSBL.D87") + std::count(names.begin(), names.end(), "DOSSBSBL.D87"), 2);
  EXPECT_EQ(names.size(), 7u);
}

// A private collection stays private: every save keeps each file's mode,
// and a file made new follows the umask.
TEST(ReplaceFilesTest, EverySaveKeepsTheFilesModes) {
  test::TempDir dir;
  for (const char* name : {"TOPSBSBL.D92", "FLERBSBL.D91", "SW_USER.DAT", "TOPSBSBL.D87"})
    dir.Write(name, "old");
  auto mode = [&](const std::string& name) {
    return std::filesystem::status(dir.File(name)).permissions() & std::filesystem::perms::all;
  };
  using std::filesystem::perms;
  std::filesystem::permissions(dir.File("TOPSBSBL.D92"), perms::owner_read | perms::owner_write);
  std::filesystem::permissions(dir.File("FLERBSBL.D91"),
                               perms::owner_read | perms::owner_write | perms::group_read);
  std::filesystem::permissions(dir.File("SW_USER.DAT"), perms::owner_read | perms::owner_write);
  std::filesystem::permissions(dir.File("TOPSBSBL.D87"), perms::owner_read | perms::owner_write);
  const mode_t mask = ::umask(027);
  DiskServices disk(dir.path());
  disk.ReplaceFiles({{"TOPSBSBL.D92", "new"}, {"FLERBSBL.D91", "new"}, {"MIXDBSBL.D90", "made"}});
  disk.WriteTextFile("SW_USER.DAT", {"new"});
  disk.WriteBackup("TOPSBSBL.D87", "backup");
  ::umask(mask);
  EXPECT_EQ(mode("TOPSBSBL.D92"), perms::owner_read | perms::owner_write);
  EXPECT_EQ(mode("FLERBSBL.D91"), perms::owner_read | perms::owner_write | perms::group_read);
  EXPECT_EQ(mode("MIXDBSBL.D90"), perms::owner_read | perms::owner_write | perms::group_read);
  EXPECT_EQ(mode("SW_USER.DAT"), perms::owner_read | perms::owner_write);
  EXPECT_EQ(mode("TOPSBSBL.D87.BAK"), perms::owner_read | perms::owner_write);
}

// Reading the umask never lifts it: files that other threads create while
// it is read (copies written ahead while a save starts) keep it too.
TEST(ReplaceFilesTest, TheUmaskIsReadWithoutLiftingIt) {
  test::TempDir dir;
  const mode_t mask = ::umask(022);
  std::atomic<bool> done{false};
  std::thread reader([&] {
    while (!done) EXPECT_EQ(NewFileMode(), 0644u);
  });
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < 300; ++i) files.emplace_back("F" + std::to_string(1000 + i) + "BSBL.D92", "made");
  {
    DiskServices disk(dir.path());
    for (const auto& [name, bytes] : files) disk.WriteAhead(name, bytes);
    disk.ReplaceFiles(files);
  }
  done = true;
  reader.join();
  ::umask(mask);
  for (const auto& [name, bytes] : files)
    ASSERT_EQ(std::filesystem::status(dir.File(name)).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0644))
        << name;
}

// A copy written ahead is only a temporary: a save takes it when its bytes
// are still the file's new ones and writes the file itself when not; one no
// save takes is removed, and each file keeps its mode either way.
TEST(ReplaceFilesTest, CopiesWrittenAheadAreTakenOnlyWhenTheirBytesStayTheSame) {
  test::TempDir dir;
  dir.Write("TOPSBSBL.D92", "old");
  using std::filesystem::perms;
  std::filesystem::permissions(dir.File("TOPSBSBL.D92"), perms::owner_read | perms::owner_write);
  const std::vector<std::string> saved = {"FLERBSBL.D91", "TOPSBSBL.D92"};
  {
    DiskServices disk(dir.path());
    disk.WriteAhead("TOPSBSBL.D92", "new");
    disk.WriteAhead("FLERBSBL.D91", "first rows");
    disk.WriteAhead("MIXDBSBL.D90", "never saved");
    disk.ReplaceFiles({{"TOPSBSBL.D92", "new"}, {"FLERBSBL.D91", "every row"}});
    EXPECT_EQ(Names(dir.path()), saved);
    EXPECT_EQ(dir.Read("TOPSBSBL.D92"), "new");
    EXPECT_EQ(dir.Read("FLERBSBL.D91"), "every row");
    EXPECT_EQ(std::filesystem::status(dir.File("TOPSBSBL.D92")).permissions() & perms::all,
              perms::owner_read | perms::owner_write);
    // A run that saves nothing leaves no copy, discarded or at its end.
    disk.WriteAhead("TOPSBSBL.D92", "refused");
    disk.DiscardAhead();
    disk.WriteAhead("FLERBSBL.D91", "refused");
  }
  EXPECT_EQ(Names(dir.path()), saved);
  EXPECT_EQ(dir.Read("TOPSBSBL.D92"), "new");
  EXPECT_EQ(dir.Read("FLERBSBL.D91"), "every row");
}

// Copies of many files, and of one file again and again, are written side
// by side: each file ends with its bytes of the save and no copy is left.
TEST(ReplaceFilesTest, CopiesWrittenAheadSideBySideLeaveOnlyTheSavedFiles) {
  test::TempDir dir;
  std::vector<std::string> versions, names;
  for (int i = 0; i < 200; ++i) versions.push_back("version " + std::to_string(i));
  for (int i = 0; i < 60; ++i) names.push_back("F" + std::to_string(100 + i) + "BSBL.D92");
  std::vector<std::pair<std::string, std::string>> files;
  {
    DiskServices disk(dir.path());
    for (const std::string& version : versions) disk.WriteAhead("TOPSBSBL.D92", version);
    for (const std::string& name : names) disk.WriteAhead(name, name);
    files.emplace_back("TOPSBSBL.D92", versions.back());
    for (const std::string& name : names) files.emplace_back(name, name);
    disk.ReplaceFiles(files);
  }
  std::vector<std::string> expected = names;
  expected.push_back("TOPSBSBL.D92");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(dir.path()), expected);
  EXPECT_EQ(dir.Read("TOPSBSBL.D92"), versions.back());
  for (const std::string& name : names) EXPECT_EQ(dir.Read(name), name);
}

// Bytes given away with their copies replace the files the save names
// among those given, written ahead or (with a fault hook, which stops the
// writing ahead) by the save itself; a failure then changes no file, and
// bytes given and discarded write nothing.
TEST(ReplaceFilesTest, BytesGivenWithTheirCopiesReplaceTheFilesTheSaveNames) {
  for (const bool hooked : {false, true}) {
    SCOPED_TRACE(hooked ? "with a fault hook" : "written ahead");
    test::TempDir dir;
    dir.Write("TOPSBSBL.D92", "old");
    {
      DiskServices disk(dir.path());
      if (hooked) disk.SetFaultHook([](const std::string&, const std::string&) { return 0; });
      disk.GiveAhead("TOPSBSBL.D92", "given");
      disk.GiveAhead("FLERBSBL.D91", "also given");
      disk.GiveAhead("MIXDBSBL.D90", "never saved");
      disk.ReplaceFiles({{"SCORBSBL.D89", "listed"}}, {"TOPSBSBL.D92", "FLERBSBL.D91"});
      disk.GiveAhead("TOPSBSBL.D92", "discarded");
      disk.DiscardAhead();
    }
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"FLERBSBL.D91", "SCORBSBL.D89", "TOPSBSBL.D92"}));
    EXPECT_EQ(dir.Read("TOPSBSBL.D92"), "given");
    EXPECT_EQ(dir.Read("FLERBSBL.D91"), "also given");
    EXPECT_EQ(dir.Read("SCORBSBL.D89"), "listed");

    DiskServices disk(dir.path());
    disk.SetFaultHook([](const std::string& operation, const std::string& name) {
      return operation == "write" && name == "FLERBSBL.D91" ? ENOSPC : 0;
    });
    disk.GiveAhead("TOPSBSBL.D92", "newer");
    disk.GiveAhead("FLERBSBL.D91", "newer");
    EXPECT_THROW(disk.ReplaceFiles({}, {"TOPSBSBL.D92", "FLERBSBL.D91"}), Failure);
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"FLERBSBL.D91", "SCORBSBL.D89", "TOPSBSBL.D92"}));
    EXPECT_EQ(dir.Read("TOPSBSBL.D92"), "given");
    // A file named among the given with no bytes given is never written empty.
    EXPECT_THROW(disk.ReplaceFiles({}, {"TOPSBSBL.D92"}), std::logic_error);
    EXPECT_EQ(dir.Read("TOPSBSBL.D92"), "given");
  }
}

// Start-up and every command that takes the lock clear the program's own
// temporaries, and only those: a user's SW*.TMP and the DOS program's
// SWFILES.TMP stay.
TEST(ReplaceFilesTest, OnlyTheProgramsOwnTemporariesAreCleared) {
  test::TempDir dir;
  for (const char* name : {"SWAPLIST.TMP", "SWFILES.TMP", "SW123456.TMP", ".SWa1B2c3.TMP", ".SWxYz789.TMP"})
    dir.Write(name, "x");
  DiskServices disk(dir.path());
  EXPECT_EQ(disk.LeftoverTemporaries(), (std::vector<std::string>{".SWa1B2c3.TMP", ".SWxYz789.TMP"}));
  disk.RemoveLeftoverTemporaries();
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"SW123456.TMP", "SWAPLIST.TMP", "SWFILES.TMP"}));
}

}  // namespace
}  // namespace sw
