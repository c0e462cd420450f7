#include "platform/disk.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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
