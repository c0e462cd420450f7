#include "platform/disk.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/shell.h"

#include "test_program.h"

namespace sw {
namespace {

using test::TempDir;

TEST(DiskTest, PatternsCompareNamePartAndExtensionInCapitals) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"????BSBL.D??", "TOPSBSBL.D87", true},
      {"????BSBL.D??", "topsbsbl.d87", true},
      {"????BSBL.D??", "TOPSBSBL.SET", false},
      {"*.SET", "TOPSBSBL.SET", true},
      {"TOPS*.D*", "TOPSBSBL.DRR", true},
      {"SWREPORT.???", "SWREPORT.001", true},
      {"SWREPORT.???", "SWREPORT.DAT", true},
      {"*.*", "LONGERTHANEIGHT.D87", false},
      {"????BSBL.D??", "TOPSFOOT.D87", false},
  };
  for (const auto& c : cases) EXPECT_EQ(NameMatches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST(DiskTest, NamesAreFoundInAnyCaseAndCreatedInCapitals) {
  TempDir dir;
  dir.Write("topsbsbl.d87", "x");
  DiskServices disk(dir.path());
  EXPECT_TRUE(disk.FileExists("TOPSBSBL.D87"));
  EXPECT_EQ(disk.ReadTextFile("TopsBsbl.D87"), std::vector<std::string>{"x"});
  disk.OpenRecordFile("newfile.dat", 1, 80);
  disk.Close(1);
  EXPECT_TRUE(dir.Exists("NEWFILE.DAT"));
}

TEST(DiskTest, TextLinesEndWithCrLfOrLfAlone) {
  TempDir dir;
  dir.Write("A.TXT", "one\r\ntwo\nthree");
  DiskServices disk(dir.path());
  EXPECT_EQ(disk.ReadTextFile("A.TXT"), (std::vector<std::string>{"one", "two", "three"}));
  disk.WriteTextFile("B.TXT", {"x ", "", "y"});
  EXPECT_EQ(dir.Read("B.TXT"), "x \r\n\r\ny\r\n");
}

TEST(DiskTest, FailuresGoToTheHandlerWhichMayRetry) {
  TempDir dir;
  DiskServices disk(dir.path());
  std::vector<int> codes;
  disk.SetFailureHandler([&](int code) {
    codes.push_back(code);
    if (codes.size() > 1) throw Failure(code);  // the second time: give up
  });
  int faults = 1;
  disk.SetFaultHook([&](const std::string& op, const std::string&) {
    return op == "open" && faults-- > 0 ? EAGAIN : 0;  // not ready once
  });
  disk.OpenRecordFile("X.DAT", 1, 80);  // retried after the handler returned
  EXPECT_EQ(codes, std::vector<int>{kDiskNotReady});
  EXPECT_THROW(disk.ReadTextFile("MISSING.TXT"), Failure);
  EXPECT_EQ(codes.back(), kFileNotFound);
}

TEST(DiskTest, ErrnoMapsToFailureCodes) {
  struct Case {
    int err;
    int code;
  } cases[] = {{ENOENT, 53}, {ENOSPC, 61}, {EDQUOT, 61}, {EMFILE, 67}, {ENFILE, 67},
               {EACCES, 70}, {EPERM, 70},  {EROFS, 70},  {EIO, 72},    {ENOMEM, 7}};
  for (const auto& c : cases) EXPECT_EQ(FailureCodeForErrno(c.err), c.code) << c.err;
}

// The figure is the file system's own, clamped: not 0, not wrapped. Other
// programs write meanwhile, so a few megabytes of difference are allowed.
TEST(DiskTest, FreeSpaceIsTheFileSystemsClampedToThirtyTwoBits) {
  TempDir dir;
  DiskServices disk(dir.path());
  struct statvfs fs {};
  ASSERT_EQ(::statvfs(dir.path().c_str(), &fs), 0);
  const uint64_t bytes = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
  const int64_t expected = static_cast<int64_t>(std::min<uint64_t>(bytes, 2147483647));
  ASSERT_GT(expected, 64 << 20) << "the test needs a disk with some room";
  EXPECT_NEAR(static_cast<double>(disk.FreeDiskSpace()), static_cast<double>(expected),
              32 << 20);
}

// A file nobody may write (mode 444) is read, by root too, and a record
// written into it is refused; a read-only collection creates no file.
TEST(DiskTest, ReadOnlyFilesAreOpenedForReadingOnly) {
  TempDir dir;
  dir.Write("TOPSBSBL.D87", std::string(80, 'a'));
  std::filesystem::permissions(dir.File("TOPSBSBL.D87"), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::group_read |
                                                             std::filesystem::perms::others_read);
  DiskServices disk(dir.path());
  disk.OpenRecordFile("TOPSBSBL.D87", 1, 80);
  EXPECT_FALSE(disk.CanWrite(1));
  EXPECT_FALSE(disk.MayWriteFile("TOPSBSBL.D87"));
  // Many names at once, found in any letter case; a missing one is writable.
  dir.Write("fleerbsb.d90", std::string(80, 'c'));
  EXPECT_EQ(disk.ReadOnlyAmong({"FLEERBSB.D90", "topsbsbl.d87", "DONRBSBL.D88"}),
            std::vector<std::string>{"topsbsbl.d87"});
  char record[80];
  disk.GetRecord(1, 1, record);
  EXPECT_EQ(std::string(record, 80), std::string(80, 'a'));
  const std::string other(80, 'b');
  EXPECT_THROW(disk.PutRecord(1, 1, other.data()), Failure);
  EXPECT_EQ(dir.Read("TOPSBSBL.D87"), std::string(80, 'a'));

  DiskServices readOnly(dir.path());
  readOnly.SetReadOnly(true);
  readOnly.OpenRecordFile("FLERBSBL.D91", 1, 80);
  EXPECT_TRUE(readOnly.IsOpen(1));
  EXPECT_EQ(readOnly.FileLength(1), 0);
  readOnly.Close(1);
  EXPECT_FALSE(dir.Exists("FLERBSBL.D91"));
  EXPECT_THROW(readOnly.OpenRecordFileToRead("FLERBSBL.D91", 2, 80), Failure);
}

// A file another program replaced or wrote into since it was read is
// changed outside; this program's own writes are not.
TEST(DiskTest, ChangesMadeOutsideAreNoticed) {
  TempDir dir;
  dir.Write("TOPSBSBL.D87", std::string(160, 'a'));
  DiskServices disk(dir.path());
  disk.OpenRecordFile("TOPSBSBL.D87", 1, 80);
  EXPECT_FALSE(disk.ChangedOutside(1));
  const std::string own(80, 'b');
  disk.PutRecord(1, 2, own.data());
  EXPECT_FALSE(disk.ChangedOutside(1));
  // Replaced whole, as a sync tool or an editor does.
  dir.Write("NEW.TMP", std::string(160, 'c'));
  std::filesystem::rename(dir.File("NEW.TMP"), dir.File("TOPSBSBL.D87"));
  EXPECT_TRUE(disk.ChangedOutside(1));
  disk.Close(1);

  // Written into in place, the same length (a moment later: the file
  // system's clock ticks in milliseconds).
  disk.OpenRecordFile("TOPSBSBL.D87", 1, 80);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  {
    std::fstream in(dir.File("TOPSBSBL.D87"), std::ios::in | std::ios::out | std::ios::binary);
    in.write("z", 1);
  }
  EXPECT_TRUE(disk.ChangedOutside(1));
  disk.Close(1);
}

// A text file changed outside since it was read is not replaced: the lines
// go beside it under a name that says so, never over another file, and the
// notice names both.
TEST(DiskTest, TextChangedOutsideIsKeptBesideIt) {
  TempDir dir;
  dir.Write("SW_USER.DAT", "read\r\n");
  DiskServices disk(dir.path());
  std::vector<std::pair<std::string, std::string>> told;
  disk.SetKeptCopyNotice([&](const std::string& name, const std::string& kept) { told.emplace_back(name, kept); });
  disk.ReadTextFile("SW_USER.DAT");
  disk.WriteTextFile("SW_USER.DAT", {"mine"});  // unchanged outside: replaced
  EXPECT_EQ(dir.Read("SW_USER.DAT"), "mine\r\n");
  dir.Write("SW_USER.DAT", "theirs\r\n");
  dir.Write("SW_USER.KAT", "an older copy");
  disk.WriteTextFile("SW_USER.DAT", {"mine again"});
  EXPECT_EQ(dir.Read("SW_USER.DAT"), "theirs\r\n");
  EXPECT_EQ(dir.Read("SW_USER.KAT"), "an older copy");
  EXPECT_EQ(dir.Read("SW_USE02.KAT"), "mine again\r\n");
  EXPECT_EQ(told, (std::vector<std::pair<std::string, std::string>>{{"SW_USER.DAT", "SW_USE02.KAT"}}));
  EXPECT_EQ(disk.WriteKeptCopy("TOPSBSBL.D92", "x"), "TOPSBSBL.K92");
}

TEST(FreeMemoryTest, ReadsMemAvailableClampedOrSaysItCannotBeAsked) {
  TempDir dir;
  struct Case {
    const char* meminfo;  // nullptr: no file
    int64_t expected;
  } cases[] = {
      {"MemTotal: 8000000 kB\nMemAvailable: 100 kB\n", 102400},
      {"MemAvailable: 5000000000 kB\n", 2147483647},
      {"MemTotal: 8000000 kB\n", kMemoryUnknown},
      {nullptr, kMemoryUnknown},
  };
  for (const auto& c : cases) {
    std::string path = dir.path() + "/meminfo";
    ::unlink(path.c_str());
    if (c.meminfo != nullptr) dir.Write("meminfo", c.meminfo);
    EXPECT_EQ(FreeMemory(path.c_str()), c.expected) << (c.meminfo ? c.meminfo : "no file");
  }
  EXPECT_TRUE(EnoughMemory(65000, kMemoryUnknown));
  EXPECT_TRUE(EnoughMemory(65000, 65000));
  EXPECT_FALSE(EnoughMemory(65000, 64999));
}

}  // namespace
}  // namespace sw
