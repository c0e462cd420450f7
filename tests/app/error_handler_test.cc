/*
 * Checks how failures of the disk, the printer and the program itself end, retry or resume once
 * the error handler is installed. A test queues the keys the user would press, makes an operation
 * fail through a fault hook or FailNext, and then looks at the exception thrown, the screen rows
 * and the files left behind. ProgramEnd means the program stops, while ResumeSelection and
 * ResumeWorkspace send control back to a screen. Keys must be queued before the failing call,
 * since the handler reads them inside it.
 */
#include "app/error_handler.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "text/convert.h"
#include "data/card_file.h"
#include "data/userdefs_file.h"
#include "test_program.h"

namespace sw {
namespace {

using test::TestProgram;

// Gives a test a program with defaults loaded and the handler installed. Tests that loop over
// cases declare their own t, which hides this one, and repeat both steps.
struct ErrorHandlerTest : ::testing::Test {
  TestProgram t;
  void SetUp() override {
    t.LoadDefaults();
    InstallErrorHandler(t.program);
  }
};

TEST_F(ErrorHandlerTest, AnUnknownCodeEndsWithItsNumber) {
  // A try block instead of EXPECT_THROW, because the exit status is read from the caught
  // exception. FAIL catches a handler that returns.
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
    // The hook returns an errno value to fail an operation and 0 to let it through. The counter
    // drops only on opens, so the first two opens fail and the third succeeds.
    return op == "open" && faults-- > 0 ? EAGAIN : 0;
  });
  t.Keys("ab");  // one key per retry
  t.disk.OpenRecordFile("X.D92", 1, 80);
  EXPECT_TRUE(t.disk.IsOpen(1));
  // Two faults use up exactly the two queued keys; a handler that retried without waiting would
  // leave some over.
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

// Outside the data file's own writes a full disk still ends the program.
TEST_F(ErrorHandlerTest, AFullDiskIsUnrecoverable) {
  t.disk.SetFaultHook([](const std::string& op, const std::string&) {
    return op == "write" ? ENOSPC : 0;
  });
  t.disk.OpenRecordFile("X.D92", 1, 80);
  // The failing write belongs to another file, yet record file 1 must be closed as well when the
  // program ends.
  EXPECT_THROW(t.disk.WriteTextFile("SW_USER.DAT", {"x"}), ProgramEnd);
  EXPECT_EQ(TrimRight(t.Row(2)), "Unrecoverable disk error (page 16 of your manual)!");
  EXPECT_FALSE(t.disk.IsOpen(1));
}

// A failure that ends the program saves the open card file first where the
// disk allows, and its last screen names the file and the reason.
TEST_F(ErrorHandlerTest, AnEndingFailureSavesTheOpenFileFirstAndNamesWhatFailed) {
  struct Case {
    int code;
    std::function<void(Program&)> fail;
    const char* message;
    const char* detail;
  } cases[] = {
      {kOutOfMemory, [](Program& p) { HandleFailure(p, kOutOfMemory); }, "", ""},
      {kDiskFull,
       [](Program& p) { p.disk.WriteTextFile("SW_USER.DAT", {"x"}); },
       "Unrecoverable disk error (page 16 of your manual)!", "SW_USER.DAT: disk full"},
      {kReadPastEnd,
       [](Program& p) {
         SetMemos memos;
         ReadMemos(p.disk, memos);
       },
       "Unrecoverable error: 62   See page 16 of your manual.",
       "USERDEFS.MEM: too short (1 of 9 lines)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TestProgram t;
    t.LoadDefaults();
    InstallErrorHandler(t.program);
    Program& p = t.program;
    // Gives the memo reader one line where it wants nine, which produces the "1 of 9 lines" detail
    // in the last case.
    t.dir.Write("USERDEFS.MEM", "one line\r\n");
    t.dir.Write("TOPSBSBL.D87", std::string(80, ' '));
    p.selection.fileName = "TOPSBSBL.D87";
    OpenCardFile(p.ui, p.disk, p.cards, "TOPSBSBL.D87");
    p.cards.records.push_back(p.cards.records.front());  // held in memory only
    // SaveTable writes only a table marked as changed, and push_back on the records does not mark
    // it.
    p.cards.MarkChanged();
    t.disk.SetFaultHook([](const std::string& op, const std::string& name) {
      // Only SW_USER.DAT meets the full disk, so the card file can still be saved while the
      // program is ending.
      return op == "write" && name == "SW_USER.DAT" ? ENOSPC : 0;
    });
    t.Keys("x");
    EXPECT_THROW(c.fail(p), ProgramEnd);
    // Two records of 80 bytes: the file began with one, so 160 shows that the record held in
    // memory was saved.
    EXPECT_EQ(t.dir.Read("TOPSBSBL.D87").size(), 160u);
    if (*c.message != '\0') {
      EXPECT_EQ(TrimRight(t.Row(2)), c.message);
      EXPECT_EQ(TrimRight(t.Row(3)), c.detail);
    }
  }
}

// A record written at once into a full disk waits for space: any key tries
// the write again, [ESC] ends the program.
TEST_F(ErrorHandlerTest, ARecordWriteOnAFullDiskIsTriedAgainAfterAKey) {
  for (bool end : {false, true}) {
    SCOPED_TRACE(end ? "escape" : "a key");
    TestProgram t;
    t.LoadDefaults();
    InstallErrorHandler(t.program);
    int faults = 1;
    t.disk.SetFaultHook([&](const std::string& op, const std::string&) {
      return op == "write" && faults-- > 0 ? ENOSPC : 0;
    });
    t.disk.OpenRecordFile("X.D92", 1, 80);
    const char record[80] = {'A'};
    if (end) {
      t.Keys("{ESC}");
      EXPECT_THROW(t.disk.PutRecord(1, 1, record), ProgramEnd);
      EXPECT_EQ(TrimRight(t.Row(3)), "X.D92: disk full");
      continue;
    }
    // With no key queued, the wait at the question turns into a hangup. That stops the handler
    // while its two lines are still on screen to be compared.
    t.backend.HangUpAtEnd();
    EXPECT_THROW(t.disk.PutRecord(1, 1, record), HangupRequested);  // at the question
    EXPECT_EQ(Trim(t.Row(23)), "X.D92 could not be written: disk full!");
    EXPECT_EQ(Trim(t.Row(24)), "Any key tries again / [ESC] ends the program...");
    // Arms one more failure: the first try fails, "x" answers the question, and the second try
    // writes the record.
    faults = 1;
    t.Keys("x");
    t.disk.PutRecord(1, 1, record);
    t.disk.Close(1);
    EXPECT_EQ(t.dir.Read("X.D92").substr(0, 1), "A");
  }
}

TEST_F(ErrorHandlerTest, AMissingFileResumesTheSelectionOrTheWorkspace) {
  // The same missing file is read twice; this flag alone decides which screen the handler returns
  // to.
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
  // Pretends a failure is already being handled. A missing file would otherwise resume a screen,
  // but here it must end the program, so that failures cannot nest.
  t.program.handlingFailure = true;
  EXPECT_THROW(HandleFailure(t.program, kFileNotFound), ProgramEnd);
}

}  // namespace
}  // namespace sw
