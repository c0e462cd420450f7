#include "app/error_handler.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "console/convert.h"
#include "test_program.h"

namespace sw {
namespace {

using test::TestProgram;

struct ErrorHandlerTest : ::testing::Test {
  TestProgram t;
  void SetUp() override {
    t.LoadDefaults();
    InstallErrorHandler(t.program);
  }
};

TEST_F(ErrorHandlerTest, AnUnknownCodeEndsWithItsNumber) {
  try {
    HandleFailure(t.program, 52);
    FAIL();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status(), 1);
  }
  EXPECT_EQ(TrimRight(t.Row(2)), "Unrecoverable error: 52   See page 16 of your manual.");
  EXPECT_EQ(t.sound.Made().front(), (ToneEvent{550, 4}));
}

TEST_F(ErrorHandlerTest, DiskNotReadyRetriesUntilTheOperationWorks) {
  int faults = 2;
  t.disk.SetFaultHook([&](const std::string& op, const std::string&) {
    return op == "open" && faults-- > 0 ? EAGAIN : 0;
  });
  t.Keys("ab");  // one key per retry
  t.disk.OpenRecordFile("X.D92", 1, 80);
  EXPECT_TRUE(t.disk.IsOpen(1));
  EXPECT_EQ(t.backend.KeysLeft(), 0u);
  EXPECT_EQ(t.Row(24), std::string(80, ' '));
}

TEST_F(ErrorHandlerTest, DiskNotReadyAndEscapeEnds) {
  t.disk.SetFaultHook([](const std::string&, const std::string&) { return EAGAIN; });
  t.Keys("{ESC}");
  EXPECT_THROW(t.disk.OpenRecordFile("X.D92", 1, 80), ProgramEnd);
  EXPECT_EQ(TrimRight(t.Row(2)),
            "Please read the 'GETTING STARTED' section of your manual.  Also see page 15.");
}

TEST_F(ErrorHandlerTest, AFullDiskIsUnrecoverable) {
  t.disk.SetFaultHook([](const std::string& op, const std::string&) {
    return op == "write" ? ENOSPC : 0;
  });
  t.disk.OpenRecordFile("X.D92", 1, 80);
  char record[80] = {};
  EXPECT_THROW(t.disk.PutRecord(1, 1, record), ProgramEnd);
  EXPECT_EQ(TrimRight(t.Row(2)), "Unrecoverable disk error (page 16 of your manual)!");
  EXPECT_FALSE(t.disk.IsOpen(1));
}

TEST_F(ErrorHandlerTest, AMissingFileResumesTheSelectionOrTheWorkspace) {
  t.program.flags.inSelection = true;
  t.Keys("x");
  EXPECT_THROW(t.disk.ReadTextFile("NOPE.DAT"), ResumeSelection);
  t.program.flags.inSelection = false;
  t.Keys("x");
  EXPECT_THROW(t.disk.ReadTextFile("NOPE.DAT"), ResumeWorkspace);
  EXPECT_TRUE(t.program.flags.reentry);  // the card file is opened again
}

TEST_F(ErrorHandlerTest, APrinterFailureAbandonsThePrintOnly) {
  t.printer.FailNext(kOutOfPaper);
  t.Keys("x");
  EXPECT_THROW(t.printer.Line("hello"), ResumeWorkspace);
  EXPECT_NE(t.Row(24).find("[ALT+L] = Load UDs"), std::string::npos);  // the help line is back
  EXPECT_TRUE(t.printer.Output().empty());
}

TEST_F(ErrorHandlerTest, AnExtendedKeyAtTheMessageLeavesNoStrayKey) {
  t.printer.FailNext(kDeviceUnavailable);
  t.Keys("{F1}");
  EXPECT_THROW(t.printer.Line("hello"), ResumeWorkspace);
  EXPECT_EQ(t.con.PollKey(), "");  // F1's scan code is not left for the workspace
}

TEST_F(ErrorHandlerTest, AFailureInsideTheHandlerEndsTheProgram) {
  t.program.handlingFailure = true;
  EXPECT_THROW(HandleFailure(t.program, kFileNotFound), ProgramEnd);
}

}  // namespace
}  // namespace sw
