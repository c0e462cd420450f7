// The door's readers: a whole file in one read, a file a block at a time,
// and a file from its end back, each refusing what is not a regular file
// and failing as the fault hook says.
#include "platform/file_door.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "test_program.h"

namespace sw {
namespace {

using test::TempDir;

// A text of `size` bytes that shows where each byte came from.
std::string Pattern(size_t size) {
  std::string text(size, '\0');
  // 7 and 26 share no factor, so each run of 26 bytes holds 26 different letters, and i / 26
  // shifts each run by one: byte 0 is 'a', byte 1 'h', byte 26 'b'. A block lost, doubled or out
  // of place therefore shows in the comparison.
  for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
  return text;
}

TEST(FileDoorReadTest, WholeAndBlockReadsGiveEveryByte) {
  TempDir dir;
  // The empty file, a single byte and the lengths on either side of 65536 test the edges; 300000
  // takes the backward reader through many blocks.
  for (size_t size : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537}, size_t{300000}}) {
    SCOPED_TRACE(size);
    const std::string text = Pattern(size);
    dir.Write("LIST.CSV", text);
    std::string whole;
    EXPECT_TRUE(ReadNamedFile(dir.File("LIST.CSV"), whole).Ok());
    EXPECT_EQ(whole, text);
    std::string blocks;
    EXPECT_TRUE(ReadNamedFileBlocks(dir.File("LIST.CSV"), [&](std::string_view block) {
                  blocks.append(block);
                  return true;
                }).Ok());
    EXPECT_EQ(blocks, text);
    std::string backward;
    // Each block must end where the one before it started, so there is neither gap nor overlap:
    // for 300000 bytes, a first block starting at 295904 means the next one ends there.
    int64_t expectedStart = static_cast<int64_t>(size);
    EXPECT_TRUE(ReadBackward(dir.File("LIST.CSV"), 4096, [&](std::string_view block, int64_t start) {
                  EXPECT_EQ(start + static_cast<int64_t>(block.size()), expectedStart);
                  expectedStart = start;
                  backward.insert(0, block);
                  return true;
                }).Ok());
    EXPECT_EQ(backward, text);
    EXPECT_EQ(expectedStart, 0);
  }
}

TEST(FileDoorReadTest, ReadersStopWhereTheirCallerHasEnough) {
  TempDir dir;
  dir.Write("HIST.CSV", Pattern(100000));
  int blocks = 0;
  // The first call counts to 1 and returns false, which ends the reading; a stop asked for by the
  // caller is still Ok.
  EXPECT_TRUE(ReadNamedFileBlocks(dir.File("HIST.CSV"), [&](std::string_view) { return ++blocks < 1; }).Ok());
  EXPECT_EQ(blocks, 1);
  std::vector<int64_t> starts;
  EXPECT_TRUE(ReadBackward(dir.File("HIST.CSV"), 1000, [&](std::string_view, int64_t start) {
                starts.push_back(start);
                return starts.size() < 2;
              }).Ok());
  EXPECT_EQ(starts, (std::vector<int64_t>{99000, 98000}));
}

TEST(FileDoorReadTest, WhatIsNoRegularFileIsRefusedAndFaultsFail) {
  TempDir dir;
  dir.Write("REAL.CSV", "a,b\r\n");
  // Opening a pipe that has no writer normally blocks, so a reader that just opened it would hang
  // here instead of refusing.
  ASSERT_EQ(::mkfifo(dir.File("PIPE.CSV").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir.File("REAL.CSV"), dir.File("LINK.CSV"));
  auto none = [](std::string_view, int64_t) { return true; };
  std::string bytes;

  FileOutcome pipe = ReadNamedFile(dir.File("PIPE.CSV"), bytes);
  EXPECT_TRUE(pipe.refused);
  EXPECT_EQ(pipe.reason, "not a regular file (a pipe)");
  EXPECT_TRUE(ReadNamedFileBlocks(dir.File("PIPE.CSV"), [](std::string_view) { return true; }).refused);
  EXPECT_TRUE(ReadBackward(dir.File("PIPE.CSV"), 10, none).refused);
  // The user's own table may be a link; the collection's history may not.
  EXPECT_TRUE(ReadNamedFile(dir.File("LINK.CSV"), bytes).Ok());
  EXPECT_EQ(bytes, "a,b\r\n");
  EXPECT_FALSE(ReadBackward(dir.File("LINK.CSV"), 10, none).Ok());

  bool missing = false;
  // With `missing` passed, a file that is not there is an Ok outcome with the flag set, while
  // ReadNamedFile reports ENOENT.
  EXPECT_TRUE(ReadBackward(dir.File("NONE.CSV"), 10, none, "NONE.CSV", &missing).Ok());
  EXPECT_TRUE(missing);
  EXPECT_EQ(ReadNamedFile(dir.File("NONE.CSV"), bytes).error, ENOENT);

  for (const char* operation : {"open", "read"}) {
    SCOPED_TRACE(operation);
    // The hook sees the bare file name, not the path, and returns the errno to fail with, or 0 to
    // let the operation go on.
    FileFaultScope fault([&](const std::string& op, const std::string& name) {
      return op == operation && name == "REAL.CSV" ? EIO : 0;
    });
    EXPECT_EQ(ReadNamedFile(dir.File("REAL.CSV"), bytes).error, EIO);
    // After a failure the string holds nothing, neither an earlier file's bytes nor part of this
    // one.
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(ReadNamedFileBlocks(dir.File("REAL.CSV"), [](std::string_view) { return true; }).error, EIO);
    EXPECT_EQ(ReadBackward(dir.File("REAL.CSV"), 10, none).error, EIO);
  }
}

}  // namespace
}  // namespace sw
