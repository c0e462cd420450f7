/*
 * Drives RunLimitsCommand directly on a temporary directory and checks its status, its two output
 * streams and the setting left on disk. Most tests first switch to modern limits, then plant card
 * files and ask for classic, since only the way back can strand cards. A refusal has to leave the
 * setting as it was, so the tests read it back through SettingOf or look for the file itself.
 */
#include "interchange/limits_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/directory_lock.h"
#include "data/card_file.h"
#include "data/limits_setting.h"
#include "test_program.h"

namespace sw {
namespace {

using test::TempDir;
using Action = LimitsOptions::Action;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// The fixed 2026 becomes the last year of the modern limits, so the expected text can name it
// whatever the date of the run.
Outcome Limits(const TempDir& dir, Action action) {
  std::ostringstream out, err;
  int status = RunLimitsCommand({dir.path(), action, 2026}, out, err);
  return {status, out.str(), err.str()};
}

// Blanks are enough because the command counts cards by the file's length: 60 cards are 60 times
// kCardRecordBytes.
std::string CardsFile(int count) {
  return std::string(static_cast<size_t>(count * kCardRecordBytes), ' ');
}

// Reads the setting back from the disk, so a switch that was printed but not stored would show.
LimitsKind SettingOf(const TempDir& dir) {
  DiskServices disk(dir.path());
  return ReadLimitsSetting(disk).kind;
}

TEST(LimitsCommandTest, PrintsAndSwitchesToModern) {
  TempDir dir;
  Outcome print = Limits(dir, Action::kPrint);
  EXPECT_EQ(print.status, 0);
  EXPECT_EQ(print.out, "Limits: classic\nYears: 1950 to 1992\nCards per file: 50\n");
  // A directory without the setting counts as classic, and printing must not create the file.
  EXPECT_FALSE(dir.Exists(kLimitsFileName));

  Outcome modern = Limits(dir, Action::kModern);
  EXPECT_EQ(modern.status, 0);
  EXPECT_EQ(modern.out, "Limits: modern\nYears: 1950 to 2026\nCards per file: 999\n");
  EXPECT_EQ(SettingOf(dir), LimitsKind::kModern);
  EXPECT_EQ(Limits(dir, Action::kPrint).out, modern.out);
}

TEST(LimitsCommandTest, ClassicIsRefusedWhileACardWouldBeUnreachable) {
  struct Case {
    std::string file;
    int cards;
    std::string line;  // the refusal's line for the file; empty: accepted
  };
  // The two digits of an extension stand for 1950 to 2049: D50 is 1950 and passes, D49 is 2049 and
  // is refused. A year after 1992 is refused even with 0 cards, while DRR names no year and is
  // judged by its count alone. Exactly 50 cards still fit, and a file with both troubles gets both
  // reasons on one line.
  const Case cases[] = {
      {"TOPSBSBL.D92", 60, "TOPSBSBL.D92: 60 cards, more than 50"},
      {"TOPSBSBL.DRR", 51, "TOPSBSBL.DRR: 51 cards, more than 50"},
      {"TOPSBSBL.D05", 1, "TOPSBSBL.D05: cards of 2005, a year after 1992"},
      {"mixdbsbl.d93", 0, "mixdbsbl.d93: cards of 1993, a year after 1992"},
      {"TOPSBSBL.D49", 70, "TOPSBSBL.D49: cards of 2049, a year after 1992; 70 cards, more than 50"},
      {"TOPSBSBL.D92", 50, ""},
      {"TOPSBSBL.DRR", 50, ""},
      {"TOPSBSBL.D50", 1, ""},
      // Not card files, however long.
      {"SWREPORT.DAT", 60, ""},
      {"TOPSBSBL.SET", 60, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    // Starting from modern makes an accepted switch visible as a change, and a refused one as
    // none.
    ASSERT_EQ(Limits(dir, Action::kModern).status, 0);
    dir.Write(c.file, CardsFile(c.cards));
    Outcome classic = Limits(dir, Action::kClassic);
    if (c.line.empty()) {
      EXPECT_EQ(classic.status, 0);
      EXPECT_EQ(classic.err, "");
      EXPECT_EQ(SettingOf(dir), LimitsKind::kClassic);
    } else {
      EXPECT_EQ(classic.status, 1);
      EXPECT_EQ(classic.out, "");
      // The extra character is the line's end, so the file's line must be complete; the closing
      // sentence after it is not compared here.
      EXPECT_EQ(classic.err.substr(0, c.line.size() + 1), c.line + "\n");
      EXPECT_EQ(SettingOf(dir), LimitsKind::kModern);
    }
  }
}

TEST(LimitsCommandTest, RefusalNamesEveryFileAndTheNamesStayPrintable) {
  TempDir dir;
  ASSERT_EQ(Limits(dir, Action::kModern).status, 0);
  dir.Write("TOPSBSBL.D05", CardsFile(1));
  dir.Write("FLERBSBL.D92", CardsFile(55));
  dir.Write("TO\x1b" "SBSBL.D99", CardsFile(1));
  Outcome classic = Limits(dir, Action::kClassic);
  EXPECT_EQ(classic.status, 1);
  EXPECT_EQ(classic.err,
            "FLERBSBL.D92: 55 cards, more than 50\n"
            "TO?SBSBL.D99: cards of 1999, a year after 1992\n"
            "TOPSBSBL.D05: cards of 2005, a year after 1992\n"
            "The limits stay modern: classic limits would leave these cards unreachable.\n");

  // A classic collection holding such files is told how to reach them.
  std::filesystem::remove(dir.File(kLimitsFileName));
  // With the setting removed the collection is classic already, yet asking for classic is still
  // refused and writes no setting.
  Outcome again = Limits(dir, Action::kClassic);
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("TOPSBSBL.D05: cards of 2005"), std::string::npos);
  EXPECT_NE(again.err.find("stackwise limits --modern reaches them."), std::string::npos);
  EXPECT_FALSE(dir.Exists(kLimitsFileName));
}

TEST(LimitsCommandTest, SwitchesWaitForNoOneAndChangeNothingWhileLocked) {
  TempDir dir;
  DirectoryLock held = DirectoryLock::Acquire(dir.path());
  ASSERT_EQ(held.state(), DirectoryLock::State::kHeld);
  // A second Acquire while `held` lives fails, and its message is the one the command must print.
  // `held` has to stay in scope to the end of the test.
  const std::string busy = DirectoryLock::Acquire(dir.path()).Message();
  for (Action action : {Action::kModern, Action::kClassic}) {
    Outcome run = Limits(dir, action);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, busy + "\n");
    EXPECT_FALSE(dir.Exists(kLimitsFileName));
  }
  // Printing changes nothing and needs no lock.
  EXPECT_EQ(Limits(dir, Action::kPrint).status, 0);
}

TEST(LimitsCommandTest, AnUnknownSettingIsReportedAndCountsAsClassic) {
  TempDir dir;
  dir.Write(kLimitsFileName, "ANCIENT\r\n");
  Outcome print = Limits(dir, Action::kPrint);
  EXPECT_EQ(print.status, 0);
  // The 16 characters are the whole first line with its line end.
  EXPECT_EQ(print.out.substr(0, 16), "Limits: classic\n");
  EXPECT_NE(print.err.find("SWLIMITS.DAT"), std::string::npos);
}

}  // namespace
}  // namespace sw
