/*
 * Drives the three lists that pick a data file (card type, manufacturer, year) with scripted keys
 * and checks the selection they leave in the program. An accepted choice becomes a file name such
 * as TOPSBSBL.D92: four letters for the maker, four for the card type, and the year in the
 * extension. A name with no file yet brings a question that needs Y. The other tests follow the
 * ways out: refusal, stepping back, cancelling, ending the program and asking for a report.
 */
#include "select/selection_screens.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "text/convert.h"
#include "platform/failure.h"
#include "data/collection_limits.h"
#include "test_program.h"

namespace sw {
namespace {

using test::TestProgram;

// Each test gets a new program with the default card types and manufacturers loaded; the key
// strings count on the order of those lists.
struct SelectionTest : ::testing::Test {
  TestProgram t;
  void SetUp() override { t.LoadDefaults(); }
  Selection& Chosen() { return t.program.selection; }
};

TEST_F(SelectionTest, ChoicesNameTheDataFile) {
  struct Case {
    const char* keys;
    const char* fileName;
    const char* year;
    bool isSet;
    const char* maker;
  } cases[] = {
      {"{ENTER}{ENTER}{ENTER}Y", "TOPSBSBL.D92", "1992", false, "TOPPS       "},
      {"{ENTER}{ENTER}{END}{UP}{ENTER}Y", "TOPSBSBL.DRR", "<RARE>", false, "TOPPS       "},
      {"{ENTER}{ENTER}{END}{ENTER}Y", "TOPSBSBL.SET", "SETs", true, "TOPPS       "},
      {"{ENTER}{END}{ENTER}{END}{UP}{UP}{ENTER}Y", "MIXDBSBL.D50", "1950", false, ""},
      {"{DOWN}{ENTER}{DOWN}{DOWN}{ENTER}{ENTER}Y", "FLERFOOT.D92", "1992", false, "FLEER       "},
  };
  for (const auto& c : cases) {
    // One {ENTER} for each list, then Y to create the file. {END} in the year list lands on SETs,
    // {UP} from there on the rare cards, and a second {UP} on 1950, the oldest year.
    t.Keys(c.keys);
    SelectDataFile(SelectContextOf(t.program));
    EXPECT_EQ(Chosen().fileName, c.fileName) << c.keys;
    EXPECT_EQ(Chosen().year, c.year) << c.keys;
    EXPECT_EQ(Chosen().isSetFile, c.isSet) << c.keys;
    EXPECT_EQ(Chosen().manufacturer, c.maker) << c.keys;
    EXPECT_EQ(t.backend.KeysLeft(), 0u) << c.keys;
  }
  // The last case stays selected after the loop, so these check its football choice.
  EXPECT_EQ(Chosen().cardType, "FOOTBALL");
  EXPECT_EQ(Chosen().cardTypeCode, "FOOT");
}

TEST_F(SelectionTest, ModernLimitsListTheYearsUpToTheCurrentOne) {
  t.program.limits = CollectionLimits::Modern(2026);
  // The year list as it stands, with its [Home] help.
  t.Keys("{ENTER}{ENTER}");
  // The keys end while the year list waits, which leaves it on the screen to be read.
  EXPECT_THROW(SelectDataFile(SelectContextOf(t.program)), KeyScriptEnded);
  EXPECT_EQ(t.Text(14, 19, 19), "[Home]         2026");
  EXPECT_EQ(Trim(t.Text(12, 43, 8)), "2026");

  struct Case {
    const char* keys;
    const char* fileName;
    const char* year;
  } cases[] = {
      {"{ENTER}{ENTER}{ENTER}Y", "TOPSBSBL.D26", "2026"},
      {"{ENTER}{ENTER}{PGDN}{PGDN}{DOWN}{DOWN}{DOWN}{ENTER}Y", "TOPSBSBL.D05", "2005"},
      {"{ENTER}{ENTER}{END}{UP}{UP}{ENTER}Y", "TOPSBSBL.D50", "1950"},
      {"{ENTER}{ENTER}{END}{UP}{ENTER}Y", "TOPSBSBL.DRR", "<RARE>"},
      // A year typed by its digits, in full or its last two.
      {"{ENTER}{ENTER}1989{ENTER}Y", "TOPSBSBL.D89", "1989"},
      {"{ENTER}{ENTER}89{ENTER}Y", "TOPSBSBL.D89", "1989"},
      {"{ENTER}{ENTER}05{ENTER}Y", "TOPSBSBL.D05", "2005"},
  };
  for (const auto& c : cases) {
    // 2005 is 21 entries below 2026: three by {DOWN}, the other 18 by the two {PGDN}. Two typed
    // digits find the year in either century, 89 as 1989 and 05 as 2005.
    t.Keys(c.keys);
    SelectDataFile(SelectContextOf(t.program));
    EXPECT_EQ(Chosen().fileName, c.fileName) << c.keys;
    EXPECT_EQ(Chosen().year, c.year) << c.keys;
    EXPECT_EQ(t.backend.KeysLeft(), 0u) << c.keys;
  }
}

TEST_F(SelectionTest, AnExistingFileNeedsNoQuestionAndTheScreenIsRestored) {
  // The file may be empty: that it exists is enough, so the keys hold no Y.
  t.dir.Write("TOPSBSBL.D92", "");
  ScreenSave before = t.program.ui.SaveRows(3, 23);  // row 24 is cleared first
  t.Keys("{ENTER}{ENTER}{ENTER}");
  SelectDataFile(SelectContextOf(t.program));
  EXPECT_EQ(Chosen().fileName, "TOPSBSBL.D92");
  EXPECT_EQ(t.program.ui.SaveRows(3, 23), before);
}

TEST_F(SelectionTest, UnusableNamesAreRefused) {
  t.program.defs.cardTypes[0] = FixedText("AUTO", 12);  // usable letters: TO
  t.program.defs.manufacturers[0] = FixedText("3M", 12);
  // AUTO comes back at once; Football; 3M goes back to the card types;
  // Football again, Bowman, 1992.
  t.Keys("{ENTER}{DOWN}{ENTER}{ENTER}{DOWN}{ENTER}{DOWN}{ENTER}{ENTER}Y");
  SelectDataFile(SelectContextOf(t.program));
  EXPECT_EQ(Chosen().fileName, "BOANFOOT.D92");
  std::vector<ToneEvent> cancel = {{400, 1}, {300, 1}, {200, 2}};
  const auto& made = t.sound.Made();
  // The three tones must follow one another without a gap, so single tones from other cues do not
  // count as a refusal.
  EXPECT_NE(std::search(made.begin(), made.end(), cancel.begin(), cancel.end()), made.end());
}

TEST_F(SelectionTest, DecliningCreationKeepsTheYearList) {
  // N leads back to the year list with 1992 still marked, so one {DOWN} reaches 1991.
  t.Keys("{ENTER}{ENTER}{ENTER}N{DOWN}{ENTER}Y");
  SelectDataFile(SelectContextOf(t.program));
  EXPECT_EQ(Chosen().fileName, "TOPSBSBL.D91");
}

TEST_F(SelectionTest, EscapeStepsBackAndFromAWorkspaceCancels) {
  // With reentry set, {ESC} at the card types returns to the caller with cancelled set, where at
  // start-up it ends the program.
  t.program.flags.reentry = true;
  t.Keys("{ENTER}{ENTER}{ESC}{ESC}{ESC}");  // year -> manufacturer -> card type -> leave
  SelectDataFile(SelectContextOf(t.program));
  EXPECT_TRUE(t.program.editor.cancelled);
  EXPECT_EQ(t.backend.KeysLeft(), 0u);
}

TEST_F(SelectionTest, EscapeAtStartUpSavesAndEnds) {
  // A late entry in the table is changed, so finding it in USERDEF1.DAT shows that the definitions
  // were written before ProgramEnd was thrown.
  t.program.defs.manufacturers[51] = FixedText("LAST ONE", 12);
  t.Keys("{ESC}");
  EXPECT_THROW(SelectDataFile(SelectContextOf(t.program)), ProgramEnd);
  EXPECT_NE(t.dir.Read("USERDEF1.DAT").find("LAST ONE"), std::string::npos);
}

TEST_F(SelectionTest, AReportRequestReturnsTheMarker) {
  // {ALT+C} is pressed at the manufacturer list, before a year is chosen. The selection then holds
  // a marker instead of a file, which callers must test with IsReportRequest.
  t.Keys("{ENTER}{ALT+C}");
  SelectDataFile(SelectContextOf(t.program));
  EXPECT_TRUE(Chosen().IsReportRequest());
  EXPECT_EQ(Trim(t.Row(24)), "Working...");
}

}  // namespace
}  // namespace sw
