/*
 * Runs the command that leaves the open card file for another year's or manufacturer's file, with
 * a scripted keyboard and a test disk. A test queues its keys before it calls ChangeFile, then
 * checks the result code, the selection and sometimes the files and tones. In these tests
 * kLeaveFile goes with a selection that names the new file, and kRedisplay with one that stays as
 * it was. The fixture starts from an open 1987 Topps baseball file; the tone test builds the same
 * start afresh for each case.
 */
#include "cards/change_file.h"

#include <gtest/gtest.h>

#include "text/convert.h"
#include "data/card_file.h"
#include "data/collection_limits.h"
#include "data/value_history.h"
#include "workspace/record_table.h"
#include "records.h"
#include "test_program.h"

namespace sw {
namespace {

using test::TestProgram;

// Versions of this file differ in quantity alone, so comparing whole file contents shows which
// version is on disk.
std::string OneCard(int quantity) { return test::FileOf({test::Card(7, "", quantity, 2, 0)}); }

struct ChangeFileTest : ::testing::Test {
  TestProgram t;
  // The file has to be on the disk before OpenCardFile reads it, and the selection is filled in by
  // hand because no menu has run.
  void SetUp() override {
    t.LoadDefaults();
    t.dir.Write("TOPSBSBL.D87", OneCard(1));
    Selection& s = t.program.selection;
    s.cardType = "BASEBALL";
    s.cardTypeCode = "BSBL";
    s.manufacturer = FixedText("TOPPS", 12);
    s.year = "1987";
    s.fileName = "TOPSBSBL.D87";
    OpenCardFile(t.program.ui, t.disk, t.program.cards, s.fileName);
  }
};

TEST_F(ChangeFileTest, AnotherYearSavesTheOpenFileFirst) {
  t.dir.Write("TOPSBSBL.D90", OneCard(5));
  t.program.cards.At(1).quantity = 3;
  // The quantity was set directly in the table, so the changed mark has to be set by hand as well.
  t.program.cards.MarkChanged();
  // The list opens on 1992, so two steps down reach 1990. No final Y is queued, because an
  // existing file raises no question about creating it.
  t.Keys("Y{DOWN}{DOWN}{ENTER}");  // 1990 exists
  EXPECT_EQ(ChangeFile(CardContextOf(t.program)), AfterCommand::kLeaveFile);
  EXPECT_EQ(t.program.selection.fileName, "TOPSBSBL.D90");
  EXPECT_EQ(t.program.selection.year, "1990");
  EXPECT_EQ(t.dir.Read("TOPSBSBL.D87"), OneCard(3));
  // The file left starts its value history.
  ValueHistory history = ReadValueHistory(t.dir.path());
  // An ASSERT, because the lines below read the first entry and would run past the end of an empty
  // history.
  ASSERT_EQ(history.lines.size(), 1u);
  EXPECT_EQ(history.lines[0].values.file, "TOPSBSBL.D87");
  EXPECT_EQ(history.lines[0].values.copies, 3);
}

TEST_F(ChangeFileTest, TheRareCardsKeepTheFirstEightCharacters) {
  // End jumps to the last entry of the list, and the closing Y answers the question about creating
  // the file.
  t.Keys("Y{END}{ENTER}Y");  // <RARE> does not exist yet: create it
  EXPECT_EQ(ChangeFile(CardContextOf(t.program)), AfterCommand::kLeaveFile);
  // Only the extension changes, from D87 to DRR; the characters before the dot stay.
  EXPECT_EQ(t.program.selection.fileName, "TOPSBSBL.DRR");
  EXPECT_EQ(t.program.selection.year, "<RARE>");
}

TEST_F(ChangeFileTest, TheYearsEndWith1950BeforeTheRareCards) {
  t.Keys("Y{END}{UP}{ENTER}Y");  // 1950 does not exist yet: create it
  ChangeFile(CardContextOf(t.program));
  EXPECT_EQ(t.program.selection.fileName, "TOPSBSBL.D50");
  EXPECT_EQ(t.program.selection.year, "1950");
}

TEST_F(ChangeFileTest, ModernLimitsOfferTheYearsUpToTheCurrentOne) {
  // The list now opens on 2026, so 21 steps down give 2026 - 21 = 2005, whose extension keeps its
  // leading zero: D05.
  t.program.limits = CollectionLimits::Modern(2026);
  std::string down21;  // 2026 down to 2005
  for (int i = 0; i < 21; ++i) down21 += "{DOWN}";
  struct Case {
    std::string keys;
    const char* fileName;
    const char* year;
  } cases[] = {{"Y{ENTER}Y", "TOPSBSBL.D26", "2026"},
               {"Y" + down21 + "{ENTER}Y", "TOPSBSBL.D05", "2005"}};
  for (const Case& c : cases) {
    t.Keys(c.keys);
    ChangeFile(CardContextOf(t.program));
    EXPECT_EQ(t.program.selection.fileName, c.fileName) << c.keys;
    EXPECT_EQ(t.program.selection.year, c.year) << c.keys;
    // The first pass left TOPSBSBL.D26 selected, so the name is put back for the next case. The
    // year stays 2026, and the second case still counts its 21 steps from the top of the list.
    t.program.selection.fileName = "TOPSBSBL.D87";
  }
}

TEST_F(ChangeFileTest, RefusingToCreateThenEscapeKeepsEverything) {
  t.Keys("Y{ENTER}N{ESC}");  // 1992 is missing: N, then Esc in the list
  EXPECT_EQ(ChangeFile(CardContextOf(t.program)), AfterCommand::kRedisplay);
  EXPECT_FALSE(t.program.flags.reentry);
  EXPECT_TRUE(t.program.editor.cancelled);
  // Neither the year nor the file name may be left at the refused 1992.
  EXPECT_EQ(t.program.selection.year, "1987");
  EXPECT_EQ(t.program.selection.fileName, "TOPSBSBL.D87");
}

TEST_F(ChangeFileTest, TheOpenManufacturerChangesNothing) {
  t.Keys("M{ENTER}");  // Topps is the first entry
  EXPECT_EQ(ChangeFile(CardContextOf(t.program)), AfterCommand::kRedisplay);
  EXPECT_FALSE(t.program.flags.reentry);
  // Choosing the manufacturer that is already open is reported as a cancel, not as a change of
  // file.
  EXPECT_TRUE(t.program.editor.cancelled);
  EXPECT_EQ(t.program.selection.fileName, "TOPSBSBL.D87");
}

TEST_F(ChangeFileTest, AnotherManufacturerTakesItsCode) {
  t.Keys("M{DOWN}{DOWN}{ENTER}Y");  // Fleer, created on Y
  EXPECT_EQ(ChangeFile(CardContextOf(t.program)), AfterCommand::kLeaveFile);
  // The first four characters change from TOPS to FLER, while the sport code and the year's
  // extension are kept.
  EXPECT_EQ(t.program.selection.fileName, "FLERBSBL.D87");
  // The selection holds the name padded with blanks, so they are cut before comparing.
  EXPECT_EQ(TrimRight(t.program.selection.manufacturer), "FLEER");
}

// A new manufacturer's file greets with the four rising tones whether it
// was there or was created on Y; a new year's file only when it was there.
TEST(ChangeFileTonesTest, ANewManufacturerFileGreetsAlsoWhenCreated) {
  // The tones that end the list when a new year's file is created: no greeting follows them.
  const std::vector<ToneEvent> ask = {{800, 1}, {400, 2}};
  const std::vector<ToneEvent> arrival = {{200, 1}, {300, 1}, {400, 1}, {500, 2}};
  struct Case {
    const char* keys;
    bool exists;
    std::vector<ToneEvent> last;
  } cases[] = {
      {"M{DOWN}{DOWN}{ENTER}", true, arrival},
      {"M{DOWN}{DOWN}{ENTER}Y", false, arrival},
      {"Y{DOWN}{DOWN}{ENTER}Y", false, ask},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // A new program for each case, so that tones and files of one case cannot reach the next.
    TestProgram t;
    t.LoadDefaults();
    t.dir.Write("TOPSBSBL.D87", OneCard(1));
    if (c.exists) t.dir.Write("FLERBSBL.D87", OneCard(2));
    Selection& s = t.program.selection;
    s = {.cardType = "BASEBALL", .cardTypeCode = "BSBL", .manufacturer = FixedText("TOPPS", 12),
         .year = "1987", .fileName = "TOPSBSBL.D87", .isSetFile = false};
    OpenCardFile(t.program.ui, t.disk, t.program.cards, s.fileName);
    t.Keys(c.keys);
    EXPECT_EQ(ChangeFile(CardContextOf(t.program)), AfterCommand::kLeaveFile);
    const auto& tones = t.sound.Made();
    // Without this check the iterator arithmetic below could step in front of the first tone.
    ASSERT_GE(tones.size(), c.last.size());
    // Only the tail is compared, for example the last four tones for a greeting, so sounds made
    // earlier in the command do not matter.
    EXPECT_EQ(std::vector<ToneEvent>(tones.end() - static_cast<long>(c.last.size()), tones.end()),
              c.last);
  }
}

TEST_F(ChangeFileTest, OtherKeysBeepAndEscapeCancels) {
  t.Keys("X{ESC}");
  EXPECT_EQ(ChangeFile(CardContextOf(t.program)), AfterCommand::kRedisplay);
  EXPECT_TRUE(t.program.editor.cancelled);
  EXPECT_FALSE(t.program.flags.reentry);
  // Only a minimum number of tones is required here; their pitches are left open.
  ASSERT_GE(t.sound.Made().size(), 2u);
}

}  // namespace
}  // namespace sw
