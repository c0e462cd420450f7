/*
 * Checks how a search key is judged blank, how one field is matched, how the next match is found,
 * and how the table is sorted. The lower-level tests call the functions directly, and the later
 * ones run the F and S commands with scripted keys. Fields go by number: 1 manufacturer, 2 year, 3
 * note, 4 and 5 first and last card number, 6 quantity, 7 and 8 low and high value. Set positions
 * count from 1, so 0 is free to mean no match or no choice.
 */
#include "sets/set_find_sort.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "sets_fixture.h"

namespace sw {
namespace {

using test::kRefuseTones;
using test::kSetFileName;
using test::MakeSet;
using test::OpenSets;
using test::RunKey;
using test::FileOf;
using test::TestProgram;

SetRecord BlankKeys() {
  SetRecord keys;
  // Three spaces are the full width of the field and count as nothing typed, whereas "  7" makes
  // the search non-blank.
  keys.firstNumber = "   ";
  return keys;
}

TEST(SetSearchTest, BlankTestRoundsTheAmounts) {
  struct Case {
    const char* name;
    void (*fill)(SetRecord&);
    bool blank;
  } cases[] = {
      {"nothing", [](SetRecord&) {}, true},
      {"low 0.40", [](SetRecord& k) { k.lowValue = 0.40; }, true},
      {"high 0.50 rounds to even", [](SetRecord& k) { k.highValue = 0.5; }, true},
      {"low 0.60", [](SetRecord& k) { k.lowValue = 0.60; }, false},
      {"quantity", [](SetRecord& k) { k.quantity = 1; }, false},
      {"a year", [](SetRecord& k) { k.year = "89  "; }, false},
      {"a first number", [](SetRecord& k) { k.firstNumber = "  7"; }, false},
  };
  for (const Case& c : cases) {
    SetRecord keys = BlankKeys();
    c.fill(keys);
    EXPECT_EQ(SearchIsBlank(keys), c.blank) << c.name;
  }
}

TEST(SetSearchTest, TextMatchesAnywhereWithoutCaseAndNumbersExactly) {
  SetRecord set = MakeSet("1989", 3, 25, "7", "660", "FLEER", 12.5, "Factory set");
  struct Case {
    int field;
    void (*fill)(SetRecord&);
    bool matches;
  } cases[] = {
      {1, [](SetRecord& k) { k.manufacturer = "fleer"; }, true},
      {1, [](SetRecord& k) { k.manufacturer = "LEE"; }, true},
      {1, [](SetRecord& k) { k.manufacturer = "fleers"; }, false},
      {2, [](SetRecord& k) { k.year = "89"; }, true},
      {2, [](SetRecord& k) { k.year = "88"; }, false},
      {3, [](SetRecord& k) { k.note = "SET"; }, true},
      {4, [](SetRecord& k) { k.firstNumber = "  7"; }, true},
      {5, [](SetRecord& k) { k.lastNumber = "  6"; }, false},  // " 66" is not "  6"
      {5, [](SetRecord& k) { k.lastNumber = "660"; }, true},
      {3, [](SetRecord&) {}, true},  // an empty key matches a field that is not blank
      {6, [](SetRecord& k) { k.quantity = 3; }, true},
      {6, [](SetRecord& k) { k.quantity = 2; }, false},
      {7, [](SetRecord& k) { k.lowValue = 12.5; }, true},
      {8, [](SetRecord& k) { k.highValue = 25.01; }, false},
  };
  for (const Case& c : cases) {
    SetSearch search{BlankKeys(), c.field};
    c.fill(search.keys);
    EXPECT_EQ(Matches(set, search), c.matches) << "field " << c.field;
  }
  // The same empty key that matched "Factory set" above must fail here, because the note itself is
  // blank.
  SetSearch emptyKey{BlankKeys(), 3};
  EXPECT_FALSE(Matches(MakeSet("1990", 1, 1), emptyKey));  // a blank note
}

TEST(SetSearchTest, SearchStartsAfterTheCurrentSetAndLooksAtItLast) {
  SetTable table;
  for (const char* year : {"1989", "1990", "1989", "1991"})
    table.records.push_back(MakeSet(year, 1, 1));
  SetSearch search{BlankKeys(), 2};
  search.keys.year = "1989";
  // From set 1 the search looks at 2 and then 3, where it stops. Starting at the current set would
  // return 1 again and never move on.
  EXPECT_EQ(FindMatching(table, search, 1), 3);
  EXPECT_EQ(FindMatching(table, search, 3), 1);  // wraps past the end
  EXPECT_EQ(FindMatching(table, search, 4), 1);
  search.keys.year = "1991";
  EXPECT_EQ(FindMatching(table, search, 4), 4);  // the current set, looked at last
  search.keys.year = "1975";
  EXPECT_EQ(FindMatching(table, search, 2), 0);
}

TEST(SetFindTest, EnterOnATypedFieldFindsTheNextMatch) {
  TestProgram t;
  OpenSets(t, {MakeSet("1988", 1, 1), MakeSet("1990", 1, 1), MakeSet("1989", 1, 1)});
  t.Keys("89{ENTER}");
  RunKey(t, "F");
  EXPECT_EQ(t.program.sets.current, 3);
  EXPECT_EQ(t.Text(12, 37, 4), "1989");
  // Drops the tones of the first search, so the three compared below can only come from the
  // second.
  t.sound.ForgetMade();
  t.Keys("88{ENTER}");
  RunKey(t, "F");
  EXPECT_EQ(t.program.sets.current, 1);  // past the last set to the first
  EXPECT_EQ(t.Text(12, 37, 4), "1988");
  std::vector<ToneEvent> success = {{400, 3}, {300, 3}, {800, 3}};
  EXPECT_EQ(std::vector<ToneEvent>(t.sound.Made().end() - 3, t.sound.Made().end()), success);
}

TEST(SetFindTest, NoMatchSaysSoAndKeepsTheCurrentSet) {
  TestProgram t("/S");
  OpenSets(t, {MakeSet("1988", 1, 1), MakeSet("1990", 1, 1)});
  t.program.sets.current = 2;
  t.Keys("75{ENTER}");
  // No key is queued to dismiss the message, so the script ends while it is still on the screen
  // and can be read.
  EXPECT_THROW(RunKey(t, "F"), KeyScriptEnded);
  EXPECT_EQ(t.Text(5, 14, 53), "That Card wasn't found - Press any key to continue...");
  EXPECT_EQ(t.Attr(5, 64), Attribute(30, 1));

  // A fresh program is needed because the exception left the first one in the middle of its
  // command. Here the extra space dismisses the message, and rows 3 to 7 must come back as they
  // were.
  TestProgram u("/S");
  OpenSets(u, {MakeSet("1988", 1, 1), MakeSet("1990", 1, 1)});
  u.program.sets.current = 2;
  ScreenSave rows = u.program.ui.SaveRows(3, 7);
  u.Keys("75{ENTER} ");
  RunKey(u, "F");
  EXPECT_EQ(u.program.sets.current, 2);
  EXPECT_EQ(u.program.ui.SaveRows(3, 7), rows);
}

TEST(SetFindTest, AllBlankCountsAsCancelledWithoutAMessage) {
  for (const char* keys : {"{F10}", "{ESC}"}) {
    TestProgram t("/S");
    OpenSets(t, {MakeSet("1988", 1, 1), MakeSet("1990", 1, 1)});
    t.program.sets.current = 2;
    t.Keys(keys);
    RunKey(t, "F");
    EXPECT_EQ(t.program.sets.current, 2) << keys;
    // A not-found message would have needed one more key than the script holds.
    EXPECT_EQ(t.backend.KeysLeft(), 0u);
    EXPECT_EQ(t.Text(12, 37, 4), "1990");
  }
}

// D, H and P are the characters whose codes equal the second byte of F10, Up and Down on a PC
// keyboard, so they act like those keys. The choice starts on the year when the file has one
// manufacturer and on the manufacturer when it is mixed. With one manufacturer, field 1 is
// skipped: Up from 2 gives 8, and seven P's step from 2 to 9, which becomes 2.
TEST(SetSortTest, TheChooserMovesByCodeAndTheLettersDHPCount) {
  struct Case {
    const char* keys;
    bool mixed;
    int field;
  } cases[] = {
      {"{F10}", false, 2},        {"D", false, 2},          {"{F10}", true, 1},
      {"{UP}{F10}", false, 8},    {"H{F10}", false, 8},     {"{UP}{F10}", true, 8},
      {"{DOWN}{ENTER}D", false, 4}, {"PPPPPPP{F10}", false, 2},  // 9 wraps to the year
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestProgram t("/S");
    OpenSets(t, {MakeSet("1988", 1, 1)}, c.mixed ? "" : "TOPPS");
    t.Keys(c.keys);
    EXPECT_EQ(SelectSortField(SetContextOf(t.program)), c.field);
    EXPECT_FALSE(t.program.editor.cancelled);
  }
  TestProgram t("/S");
  OpenSets(t, {MakeSet("1988", 1, 1)});
  t.Keys("d{ESC}");
  EXPECT_EQ(SelectSortField(SetContextOf(t.program)), 0);
  EXPECT_TRUE(t.program.editor.cancelled);
  EXPECT_EQ(t.sound.Made(), kRefuseTones);  // the small d
}

// Quantities sort as numbers: 2, 5, 12, where text order would put 12 first. Card numbers come out
// right because they are padded on the left.
TEST(SetSortTest, OrdersByTheChosenField) {
  std::vector<SetRecord> sets = {
      MakeSet("1990", 5, 3.5, "10", "660", "topps"), MakeSet("1989", 2, 12, "9", "396", "Bowman"),
      MakeSet("1991", 12, 0.5, "1", "792", "FLEER")};
  struct Case {
    int field;
    std::vector<int> order;  // positions of `sets`, from 0
  } cases[] = {
      {1, {1, 2, 0}},  // without regard to case
      {2, {1, 0, 2}},
      {4, {2, 1, 0}},  // "  9" before " 10"
      {6, {1, 0, 2}},
      {8, {2, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    TestProgram t;
    // Opened as a mixed file, since the sets come from three manufacturers.
    OpenSets(t, sets, "");
    SortSets(SetContextOf(t.program), c.field);
    for (size_t i = 0; i < c.order.size(); ++i)
      EXPECT_EQ(t.program.sets.records[i], sets[static_cast<size_t>(c.order[i])]) << i;
  }
}

TEST(SetSortTest, SortMarksTheTableChangedAndShowsSetOne) {
  TestProgram t("/S");
  std::vector<SetRecord> sets = {MakeSet("1990", 1, 1), MakeSet("1989", 1, 1)};
  OpenSets(t, sets);
  t.program.sets.current = 2;
  t.Keys("{F10}");
  RunKey(t, "S");
  EXPECT_TRUE(t.program.sets.changed);
  EXPECT_EQ(t.program.sets.current, 1);
  EXPECT_EQ(t.Text(12, 37, 4), "1989");
  EXPECT_EQ(t.dir.Read(kSetFileName), FileOf(sets));  // the old order until it is left

  t.Keys("{ESC}");
  // The first sort left the flag set, so it is cleared by hand to show that a cancelled sort does
  // not set it again.
  t.program.sets.changed = false;
  RunKey(t, "S");
  EXPECT_FALSE(t.program.sets.changed);
}

}  // namespace
}  // namespace sw
