/*
 * Runs the add, edit and delete commands of the sets workspace with scripted keys and compares the
 * table, the set file and the screen. Add and edit write the file as soon as a set is accepted, so
 * the table does not count as changed afterwards. Delete alters only the table and marks it
 * changed; the file keeps the set until it is left. Esc gives up the set being typed, but not sets
 * already accepted in the same run of add.
 */
#include "sets/set_form.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "sets_fixture.h"

namespace sw {
namespace {

using test::kMixedSetFileName;
using test::kRefuseTones;
using test::kSetFileName;
using test::MakeSet;
using test::OpenSets;
using test::ReadSetFile;
using test::RunKey;
using test::FileOf;
using test::TestProgram;

// The last number is three wide, so 660 also moves on by itself. Two pluses then raise the
// quantity from 0 to 2, and amounts are typed in cents: 1250 is 12.50. The total of 52.00 is 1 x 2
// for the old set plus 2 x 25 for the new one.
TEST(SetAddTest, EveryFieldIsTypedAndTheSetReachesTheFileAtOnce) {
  TestProgram t("/S");
  OpenSets(t, {MakeSet("1961", 1, 2)});
  ScreenSave top = t.program.ui.SaveRows(2, 7);
  // The year fills its field and moves on; Enter keeps the first number 1.
  t.Keys("1989factory set{ENTER}{ENTER}660++{ENTER}1250{ENTER}2500{F10}");
  RunKey(t, "A");

  std::vector<SetRecord> file = ReadSetFile(t.dir, kSetFileName);
  ASSERT_EQ(file.size(), 2u);
  SetRecord expected = MakeSet("1989", 2, 25, "1", "660", "TOPPS", 12.5, "Factory Set");
  EXPECT_EQ(file[1], expected);
  EXPECT_EQ(t.program.sets.At(2), expected);
  EXPECT_FALSE(t.program.sets.changed);
  EXPECT_EQ(t.program.sets.current, 2);
  EXPECT_EQ(t.Text(13, 69, 8), "52.00   ");
  EXPECT_EQ(t.Text(11, 69, 5), " 2   ");
  // The help windows beside the form are gone again.
  EXPECT_EQ(t.Text(13, 52, 15).find("Use"), std::string::npos);
  EXPECT_EQ(t.Text(17, 53, 20).find("Use"), std::string::npos);
  EXPECT_EQ(t.program.ui.SaveRows(2, 7), top);
}

// Tab stores the set and opens an empty form, so 1990 and 1991 are in the file before the last
// key. Esc loses only 1992 and returns to set 1, the one shown before the command; F10 stores 1992
// as set 4 and shows it.
TEST(SetAddTest, TabGoesOnF10EndsAndEscDropsTheSetBeingTyped) {
  struct Case {
    const char* keys;
    size_t inFile;
    int shown;
  } cases[] = {
      {"1990{TAB}1991{TAB}1992{ESC}", 3, 1},
      {"1990{TAB}1991{TAB}1992{F10}", 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestProgram t("/S");
    OpenSets(t, {MakeSet("1961", 1, 2)});
    t.Keys(c.keys);
    RunKey(t, "A");
    std::vector<SetRecord> file = ReadSetFile(t.dir, kSetFileName);
    ASSERT_EQ(file.size(), c.inFile);
    EXPECT_EQ(file[1].year, "1990");
    EXPECT_EQ(file[1].firstNumber, "  1");
    EXPECT_EQ(file[1].lastNumber, "   ");
    EXPECT_EQ(t.program.sets.Count(), static_cast<int>(c.inFile));
    EXPECT_EQ(t.program.sets.current, c.shown);
    EXPECT_EQ(t.Text(11, 69, 4), BareNumber(c.shown) + " ");
  }
}

TEST(SetAddTest, AFileOf998SetsTakesOneMore) {
  TestProgram t("/S");
  OpenSets(t, std::vector<SetRecord>(998, MakeSet("1961", 1, 2)));
  t.Keys("1990{TAB}");  // Tab would start another set, but the file is full
  RunKey(t, "A");
  EXPECT_EQ(t.program.sets.Count(), kSetCapacity);
  // Had Tab opened another form, the script would have run out inside it.
  EXPECT_EQ(t.backend.KeysLeft(), 0u);
  EXPECT_EQ(ReadSetFile(t.dir, kSetFileName).size(), 999u);
}

TEST(SetAddTest, AMixedFilePicksTheManufacturerInItsOwnWindow) {
  TestProgram t("/S");
  t.LoadDefaults();
  OpenSets(t, {MakeSet("1961", 1, 2)}, "");
  // In a mixed file the manufacturer comes first, so F and Enter answer its window before the year
  // is typed.
  t.Keys("F{ENTER}1989{F10}");
  RunKey(t, "A");
  std::vector<SetRecord> file = ReadSetFile(t.dir, kMixedSetFileName);
  ASSERT_EQ(file.size(), 2u);
  EXPECT_EQ(file[1].manufacturer, "Fleer       ");
  EXPECT_EQ(file[1].year, "1989");
}

// Padding on the left is what lets card numbers be ordered as text, with "  9" before " 10". A
// space typed in front must not push the digit out of place.
TEST(SetEditTest, CardNumbersAreStoredRightJustified) {
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {{"7", "  7"}, {" 7", "  7"}, {"12", " 12"}, {"123", "123"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TestProgram t("/S");
    OpenSets(t, {MakeSet("1961", 1, 2)});
    // From the year: Down to the note and the first number, which holds "1".
    t.Keys(std::string("{DOWN}{DOWN}{BS}") + c.typed + "{F10}");
    RunKey(t, "E");
    EXPECT_EQ(ReadSetFile(t.dir, kSetFileName)[0].firstNumber, c.stored);
    EXPECT_EQ(t.Text(14, 37, 3), c.stored);
  }
}

// Zero and an empty field both mean no new amount, so an amount above zero cannot be set back to 0
// this way. Digits count as cents: 725 becomes 7.25, and with a quantity of 2 the total is 14.50.
TEST(SetEditTest, AnAmountOfZeroKeepsTheOldAmount) {
  struct Case {
    double before;
    const char* typed;
    double after;
  } cases[] = {{12.5, "0", 12.5}, {12.5, "", 12.5}, {0, "0", 0}, {12.5, "725", 7.25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TestProgram t("/S");
    OpenSets(t, {MakeSet("1961", 2, c.before)});
    // Up from the year skips the fixed manufacturer and lands on the high value.
    t.Keys(std::string("{UP}") + c.typed + "{F10}");
    RunKey(t, "E");
    EXPECT_DOUBLE_EQ(ReadSetFile(t.dir, kSetFileName)[0].highValue, c.after);
    EXPECT_DOUBLE_EQ(t.program.sets.totalValue, 2 * c.after);
  }
}

TEST(SetEditTest, EscWritesNothing) {
  TestProgram t("/S");
  std::vector<SetRecord> sets = {MakeSet("1961", 1, 2)};
  OpenSets(t, sets);
  t.Keys("1999{ESC}");
  RunKey(t, "E");
  EXPECT_EQ(t.dir.Read(kSetFileName), FileOf(sets));
  EXPECT_EQ(t.program.sets.At(1), sets[0]);
  EXPECT_EQ(t.Text(12, 37, 4), "1961");
}

// The manufacturer is the first field of a mixed file, so going back from it wraps round to the
// last one, the high value.
TEST(SetEditTest, LeavingTheManufacturerListBackwardsKeepsItAndGoesToTheHighValue) {
  TestProgram t("/S");
  t.LoadDefaults();
  OpenSets(t, {MakeSet("1961", 1, 2, "1", "660", "OLD NAME")}, "");
  t.Keys("{UP}25{F10}");  // Up on the first entry, then .25 as the high value
  RunKey(t, "E");
  SetRecord set = ReadSetFile(t.dir, kMixedSetFileName)[0];
  EXPECT_EQ(set.manufacturer, "OLD NAME    ");
  EXPECT_DOUBLE_EQ(set.highValue, 0.25);
}

TEST(SetDeleteTest, YesTakesTheSetOutOfTheTableOnly) {
  struct Case {
    // Deleting 2 of 3 shows the set that moved up into place 2. Deleting the last one goes back to
    // set 1, and an emptied table still has 1 as its current set.
    int count, current, shownAfter;
  } cases[] = {{3, 2, 2}, {3, 3, 1}, {1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.count));
    TestProgram t("/S");
    std::vector<SetRecord> sets;
    for (int i = 1; i <= c.count; ++i) sets.push_back(MakeSet(std::to_string(1960 + i), i, 1));
    OpenSets(t, sets);
    t.program.sets.current = c.current;
    t.Keys("xy");
    RunKey(t, "D");
    EXPECT_EQ(t.sound.Made(), kRefuseTones);  // for the x
    EXPECT_EQ(t.program.sets.Count(), c.count - 1);
    EXPECT_TRUE(t.program.sets.changed);
    EXPECT_EQ(t.program.sets.current, c.shownAfter);
    // Set i has quantity i and a high value of 1, so the total is the sum of the positions less
    // the deleted one: for 2 of 3, 6 - 2 = 4. The integer division is exact because one of two
    // neighbouring numbers is even.
    EXPECT_DOUBLE_EQ(t.program.sets.totalValue, c.count * (c.count + 1) / 2 - c.current);
    EXPECT_EQ(t.dir.Read(kSetFileName), FileOf(sets));  // until the file is left
  }
}

TEST(SetDeleteTest, NoAndEscKeepTheSet) {
  for (const char* key : {"n", "{ESC}"}) {
    TestProgram t("/S");
    OpenSets(t, {MakeSet("1961", 1, 2), MakeSet("1962", 1, 2)});
    ScreenMemory before = t.con.Memory();
    t.Keys(key);
    RunKey(t, "D");
    EXPECT_EQ(t.program.sets.Count(), 2);
    EXPECT_FALSE(t.program.sets.changed);
    EXPECT_EQ(t.con.Memory(), before);
  }
}

}  // namespace
}  // namespace sw
