/*
 * Drives PickList with scripted keys on a memory console and checks the string it returns, the
 * flags it sets, the tones it makes and the cells it leaves. Run queues the keys and makes one
 * call, which ends when a key chooses from or leaves the list; a key it does not read stays queued
 * for the next call. Numbered builds the list that the cases vary by role, entries or handlers.
 * Flags and recorded tones last through a whole test, so the role loop resets both for each case.
 */
#include "widgets/pick_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "text/convert.h"
#include "platform/failure.h"
#include "platform/memory_display.h"
#include "widgets/widget_fixture.h"
#include "data/selection.h"

namespace sw {
namespace {

// PickList returns a marker in the same string it uses for a chosen entry, so the marker
// characters are made into strings to compare with.
const std::string kBack(1, kBackMarker);
const std::string kKeep(1, kKeepMarker);
const std::string kReport(1, kReportMarker);

struct PickListTest : test::WidgetTest {
  std::string Run(const PickListSpec& list, const char* keys) {
    backend.AddKeys(keys);
    return PickList(ui, flags, list);
  }
};

// "Entry 01" to "Entry nn" in a window of `rows` rows from row 5, bar cell
// at column 10.
PickListSpec Numbered(int count, int rows) {
  PickListSpec list;
  // The zero keeps the entries eight characters long up to 99; the place of the more sign depends
  // on that length.
  for (int i = 1; i <= count; ++i) {
    list.items.push_back("Entry " + std::string(i < 10 ? "0" : "") + std::to_string(i));
  }
  list.topRow = 5;
  // The last row is included: 9 rows from row 5 end at row 13, and the more sign comes on row 14.
  list.bottomRow = 5 + rows - 1;
  list.leftColumn = 10;
  // The bar is two cells wider than this, a blank either side: columns 10 to 21, with the text
  // from column 11.
  list.width = 10;
  list.normalForeground = 14;
  list.normalBackground = 1;
  list.barForeground = 15;
  list.barBackground = 4;
  return list;
}

// The arrows tell where hidden entries lie: below, above or both. Each sign fills the ten cells
// the tests read back.
const std::string kDownSign = "(\x19 more \x19)";
const std::string kUpSign = "(\x18 more \x18)";
const std::string kBothSign = "(\x12 more \x12)";

// firstShown and bar count entries from 1. Together they give the bar's row: entry 36 in a window
// starting at 28 is on row 5 + 36 - 28 = 13.
struct MoveCase {
  const char* keys;
  int firstShown;
  int bar;
  const std::string* sign;
};

// A page moves the window by 9 and keeps the bar's row in it, but the window starts at 45 - 9 + 1
// = 37 at the latest. From window 2 with the bar on 9, three {PGDN} give 29 and 36; the fourth
// would start at 38, is held at 37, and the bar, seven rows down, lands on 44. In the last window
// {PGDN} goes to the last entry and in the first {PGUP} goes to the first, while {UP} and {DOWN}
// wrap round.
TEST_F(PickListTest, MovementIn45EntriesOf9Rows) {
  const MoveCase cases[] = {
      {"", 1, 1, &kDownSign},
      {"{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}", 2, 10, &kBothSign},
      {"{UP}", 37, 45, &kUpSign},
      {"{END}", 37, 45, &kUpSign},
      {"{END}{PGUP}", 28, 36, &kBothSign},
      {"{END}{DOWN}", 1, 1, &kDownSign},
      {"{END}{HOME}", 1, 1, &kDownSign},
      {"{END}{UP}{UP}{UP}{UP}{UP}{PGDN}", 37, 45, &kUpSign},
      {"{PGDN}", 10, 10, &kBothSign},
      {"{DOWN}{DOWN}{PGDN}{PGDN}{PGDN}{PGDN}", 37, 39, &kUpSign},
      {"{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{UP}{PGDN}{PGDN}{PGDN}{PGDN}", 37,
       44, &kUpSign},
      {"{PGDN}{PGDN}{PGUP}", 10, 10, &kBothSign},
      {"{PGDN}{UP}{PGUP}", 1, 1, &kDownSign},
      {"{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{PGUP}", 1, 9, &kDownSign},
      {"{DOWN}{DOWN}{PGUP}", 1, 1, &kDownSign},
      {"{END}{UP}{UP}{UP}{UP}{UP}{UP}{UP}{UP}{UP}", 36, 36, &kBothSign},
      {"{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{UP}{UP}{UP}{UP}{UP}{UP}{UP}{UP}"
       "{UP}", 1, 1, &kDownSign},
  };
  PickListSpec list = Numbered(45, 9);
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.keys);
    std::string keys = std::string(c.keys) + "{ENTER}";
    EXPECT_EQ(Run(list, keys.c_str()), list.items[static_cast<size_t>(c.bar - 1)]);
    EXPECT_TRUE(flags.listDone);
    EXPECT_EQ(ScreenText(con, 5, 11, 8), list.items[static_cast<size_t>(c.firstShown - 1)]);
    int barRow = 5 + c.bar - c.firstShown;
    EXPECT_EQ(ScreenAttribute(con, barRow, 10), Attribute(15, 4));
    EXPECT_EQ(ScreenAttribute(con, barRow, 21), Attribute(15, 4));
    // An entry of 8 characters puts the sign two columns in.
    EXPECT_EQ(ScreenText(con, 14, 12, 10), *c.sign);
  }
}

TEST_F(PickListTest, MoreSignTakesTheFrameColourAndItsPlaceFromTheFirstEntry) {
  PickListSpec list = Numbered(45, 9);
  list.items[0] = "1992  ";  // six characters: one column left of the bar
  // The attribute byte follows the character byte, hence the + 1. The sign keeps the foreground of
  // the cell it covers, 27, and takes the list's background, so the 3 poked here becomes 1.
  con.VideoPoke(CellOffset(14, 9) + 1, Attribute(27, 3));
  Run(list, "{ENTER}");
  EXPECT_EQ(ScreenText(con, 14, 9, 10), kDownSign);
  EXPECT_EQ(ScreenAttribute(con, 14, 9), Attribute(27, 1));  // blinking stays blinking

  // The column does not simply grow with the length: six, eight and ten characters give columns 9,
  // 12 and 11.
  list.items[0] = "ABCDEFGHIJ";  // ten characters: one column right
  Run(list, "{ENTER}");
  EXPECT_EQ(ScreenText(con, 14, 11, 10), kDownSign);
}

// The first window is also the last, so both scripts come back to the first entry and the sign's
// row stays blank.
TEST_F(PickListTest, ListOfExactlyItsRowsNeverScrolls) {
  PickListSpec list = Numbered(9, 9);
  EXPECT_EQ(Run(list, "{END}{DOWN}{ENTER}"), "Entry 01");
  EXPECT_EQ(ScreenText(con, 14, 12, 10), std::string(10, ' '));
  EXPECT_EQ(Run(list, "{UP}{PGUP}{ENTER}"), "Entry 01");
}

TEST_F(PickListTest, RedrawClicksOnlyWithSoundOnAndRedrawsEntriesInWidth) {
  PickListSpec list = Numbered(45, 9);
  Run(list, "{DOWN}{ENTER}");
  // One tone for one move: the first drawing of the list makes none.
  EXPECT_EQ(sound.Made(), (std::vector<ToneEvent>{{500, 0.2}}));
  EXPECT_EQ(ScreenText(con, 5, 10, 12), " Entry 01   ");
  EXPECT_EQ(ScreenAttribute(con, 5, 10), Attribute(14, 1));

  sound.ForgetMade();
  Ui silent(con, sound, "/S");
  backend.AddKeys("{DOWN}{ENTER}");
  PickList(silent, flags, list);
  EXPECT_TRUE(sound.Made().empty());
}

TEST_F(PickListTest, MonochromeIgnoresTheColours) {
  backend.SetMonochrome(true);
  // The fixture's own Ui was built before the switch to monochrome, so a new one is needed to
  // notice it.
  Ui mono(con, sound, "");
  PickListSpec list = Numbered(45, 9);
  backend.AddKeys("{DOWN}{ENTER}");
  PickList(mono, flags, list);
  EXPECT_EQ(ScreenAttribute(con, 5, 10), Attribute(7, 0));
  EXPECT_EQ(ScreenAttribute(con, 6, 10), Attribute(0, 7));
}

// The search starts after the bar, wraps, and compares the letter as a capital. From Bat a second
// b finds Bird, entry 10, outside the window; the last window of 5 in 12 starts at 12 - 5 + 1 = 8,
// Gnu. The third b wraps to Bat, again outside, and the window starts there. A match already in
// view leaves the window in place.
TEST_F(PickListTest, FirstLetterSearch) {
  PickListSpec list = Numbered(12, 5);
  const char* names[] = {"Apple", "Bat", "Cat", "apple two", "Dog", "Elk",
                         "Fox",   "Gnu", "Hen", "Bird",      "Ibis", "Jay"};
  list.items.assign(std::begin(names), std::end(names));
  struct {
    const char* keys;
    const char* chosen;
    const char* firstShown;
  } cases[] = {
      {"b", "Bat", "Apple"},
      {"bb", "Bird", "Gnu"},  // past the end: the window ends at the last entry
      {"bbb", "Bat", "Bat"},  // wraps round and starts the window at the entry
      {"g", "Gnu", "Gnu"},
      {"a", "Apple", "Apple"},  // the bar's own entry: the small "apple" is never found
      {"z", "Apple", "Apple"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    // Tones are cleared for each case, so the check after the loop covers only the last one; "z"
    // has to stay last.
    sound.ForgetMade();
    std::string keys = std::string(c.keys) + "{ENTER}";
    EXPECT_EQ(Run(list, keys.c_str()), c.chosen);
    EXPECT_EQ(TrimRight(ScreenText(con, 5, 11, 10)), c.firstShown);
  }
  EXPECT_TRUE(sound.Made().empty());  // "z" found nothing: no tone at all
  // A blank is refused with a beep, unlike a letter that matches nothing.
  EXPECT_EQ(Run(list, " {ENTER}"), "Apple");
  EXPECT_EQ(Refusals(), 1);
}

struct RoleCase {
  const char* name;
  PickListRole role;
  const char* keys;
  std::string result;
  bool cancelled;
  bool finishedByF10;
  bool formActive;
  int refusals;
};

// In the field roles {TAB} and {F10} choose and clear formActive, while {BS}, {LEFT} and {UP} on
// the first entry return the back marker and {RIGHT} the keep marker. {ESC} there sets cancelled
// and finishedByF10 together. In a plain list {ESC} sets neither, so the caller has only the empty
// result to go by, and the six form keys before {ENTER} get one beep each.
TEST_F(PickListTest, KeysOfEachRole) {
  using R = PickListRole;
  const RoleCase cases[] = {
      {"FieldTab", R::kManufacturerField, "{DOWN}{TAB}", "Entry 02", false, false, false, 0},
      {"FieldF10", R::kUserFieldWindow, "{F10}", "Entry 01", false, true, false, 0},
      {"FieldBackspace", R::kManufacturerField, "{BS}", kBack, false, false, true, 0},
      {"FieldLeft", R::kUserFieldWindow, "{LEFT}", kBack, false, false, true, 0},
      {"FieldRight", R::kManufacturerField, "{RIGHT}", kKeep, false, false, true, 0},
      {"FieldUpOnFirst", R::kManufacturerField, "{UP}", kBack, false, false, true, 0},
      {"FieldEsc", R::kUserFieldWindow, "{ESC}", "", true, true, true, 0},
      {"PlainEsc", R::kPlain, "{ESC}", "", false, false, true, 0},
      {"PlainFormKeysRefused", R::kPlain, "{TAB}{F10}{BS}{LEFT}{RIGHT}{F1}{ENTER}", "Entry 01",
       false, false, true, 6},
      {"ReportFromManufacturers", R::kManufacturerSelection, "{ALT+C}", kReport, false, false,
       true, 0},
      {"ReportFromYears", R::kYearSelection, "{ALT+C}", kReport, false, false, true, 0},
      {"NoReportFromCardTypes", R::kCardTypeSelection, "{ALT+C}{ENTER}", "Entry 01", false,
       false, true, 1},
      {"NoReportFromManufacturerList", R::kManufacturerList, "{ALT+C}{ENTER}", "Entry 01",
       false, false, true, 1},
      {"NoHandlersRefuse", R::kManufacturerSelection, "{ALT+E}{ALT+L}{ALT+P}{ENTER}",
       "Entry 01", false, false, true, 3},
  };
  for (const RoleCase& c : cases) {
    SCOPED_TRACE(c.name);
    sound.ForgetMade();
    // formActive starts true so that a case can show it being cleared.
    flags = EditorFlags{.formActive = true};
    PickListSpec list = Numbered(45, 9);
    list.role = c.role;
    EXPECT_EQ(Run(list, c.keys), c.result);
    EXPECT_TRUE(flags.listDone);
    EXPECT_EQ(flags.cancelled, c.cancelled);
    EXPECT_EQ(flags.finishedByF10, c.finishedByF10);
    EXPECT_EQ(flags.formActive, c.formActive);
    EXPECT_EQ(Refusals(), c.refusals);
  }
}

TEST_F(PickListTest, ReportKeysAreRefusedWhileReentering) {
  PickListSpec list = Numbered(45, 9);
  list.role = PickListRole::kYearSelection;
  // The handler is set and the index exists, so the refusals of both keys can only come from this
  // flag.
  list.reentry = true;
  int viewed = 0;
  list.handlers.printViewReports = [&] { ++viewed; };
  list.handlers.reportIndexExists = [] { return true; };
  EXPECT_EQ(Run(list, "{ALT+C}{ALT+P}{ENTER}"), "Entry 01");
  EXPECT_EQ(Refusals(), 2);
  EXPECT_EQ(viewed, 0);
}

TEST_F(PickListTest, ListEditorAndSetLoaderAskForTheListAgain) {
  PickListSpec list = Numbered(45, 9);
  list.role = PickListRole::kCardTypeSelection;
  int edited = 0, loaded = 0;
  list.handlers.editList = [&] { ++edited; };
  list.handlers.loadSet = [&] { ++loaded; };
  // The keep marker with listDone false asks the caller to offer the list again; a finished choice
  // sets listDone.
  EXPECT_EQ(Run(list, "{ALT+E}"), kKeep);
  EXPECT_FALSE(flags.listDone);
  EXPECT_EQ(Run(list, "{ALT+L}"), kKeep);
  EXPECT_FALSE(flags.listDone);
  EXPECT_EQ(edited, 1);
  EXPECT_EQ(loaded, 1);

  // The manufacturer list of Change File edits but does not load sets.
  list.role = PickListRole::kManufacturerList;
  // {ALT+L} is refused and the same call goes on to {ALT+E}; it is the one refusal counted below.
  EXPECT_EQ(Run(list, "{ALT+L}{ALT+E}"), kKeep);
  EXPECT_EQ(edited, 2);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(Refusals(), 1);
}

TEST_F(PickListTest, PrintViewReportsNeedsTheIndexAndKeepsTheListGoing) {
  PickListSpec list = Numbered(45, 9);
  list.role = PickListRole::kYearSelection;
  bool exists = false;
  int viewed = 0;
  list.handlers.printViewReports = [&] { ++viewed; };
  list.handlers.reportIndexExists = [&] { return exists; };
  // {ALT+P} does not end the call, refused or not: the same list goes on to read {DOWN} and
  // {ENTER}.
  EXPECT_EQ(Run(list, "{ALT+P}{DOWN}{ENTER}"), "Entry 02");
  EXPECT_EQ(viewed, 0);
  EXPECT_EQ(Refusals(), 1);

  exists = true;
  EXPECT_EQ(Run(list, "{ALT+P}{DOWN}{ENTER}"), "Entry 02");
  EXPECT_EQ(viewed, 1);
  EXPECT_TRUE(flags.listDone);
  EXPECT_EQ(Trim(ScreenRow(con, 24)), "[ALT+C] = Create Report      [ALT+P] = Print/View Report");
  EXPECT_EQ(ScreenAttribute(con, 24, 1), Attribute(14, 3));

  list.role = PickListRole::kManufacturerList;
  EXPECT_EQ(Run(list, "{ALT+P}{ENTER}"), "Entry 01");
  EXPECT_EQ(viewed, 1);
}

TEST_F(PickListTest, DateEntryOfTheUserFieldWindowBecomesToday) {
  clock.SetToday("07-04-1992");
  PickListSpec list = Numbered(45, 7);
  list.items[1] = "date$     ";
  list.role = PickListRole::kUserFieldWindow;
  // The entry gives way to the clock's date with slashes and a two-digit year, whichever key
  // chooses it. The other field role returns it as it stands, blanks included.
  EXPECT_EQ(Run(list, "{DOWN}{ENTER}"), "07/04/92");
  EXPECT_EQ(Run(list, "{DOWN}{TAB}"), "07/04/92");
  EXPECT_EQ(Run(list, "{DOWN}{F10}"), "07/04/92");
  list.role = PickListRole::kManufacturerField;
  EXPECT_EQ(Run(list, "{DOWN}{ENTER}"), "date$     ");
}

TEST_F(PickListTest, EndOfKeyScriptPassesThrough) {
  PickListSpec list = Numbered(45, 9);
  backend.AddKeys("{DOWN}");
  // Other tests rely on this exception coming through to look at a window that still waits for a
  // key.
  EXPECT_THROW(PickList(ui, flags, list), KeyScriptEnded);
}

}  // namespace
}  // namespace sw

namespace sw {
namespace {

// Digits add up to a year, matched in full or by its last two figures. When they lead to no year,
// the last digit starts afresh: 1 goes to 1999, the first year down the list beginning with 1, and
// a second 1 to 1998. {DOWN} forgets the digits, so after 1989{DOWN} a 1 moves from 1988 to 1987.
// A digit that fits nothing, such as 7, leaves the bar alone.
TEST_F(PickListTest, DigitsTypedInAYearListFindTheYear) {
  PickListSpec list = Numbered(0, 9);
  // As the screens list them: padded with a blank either side.
  for (int year = 2005; year >= 1950; --year) list.items.push_back(" " + std::to_string(year) + " ");
  list.items.insert(list.items.end(), {"<RARE>", " SETs "});
  list.role = PickListRole::kYearSelection;
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"1989{ENTER}", "1989"},  {"89{ENTER}", "1989"},   {"2001{ENTER}", "2001"},
      {"05{ENTER}", "2005"},    {"1{ENTER}", "1999"},    {"11{ENTER}", "1998"},
      {"19895{ENTER}", "1989"}, {"1989{DOWN}88{ENTER}", "1988"}, {"1989{DOWN}1{ENTER}", "1987"},
      {"7{ENTER}", "2005"},
  };
  for (const auto& [keys, year] : cases) EXPECT_EQ(Run(list, keys), " " + std::string(year) + " ") << keys;
  // 1989 is entry 2005 - 1989 + 1 = 17, beyond the nine rows shown at first.
  Run(list, "89{ENTER}");
  EXPECT_NE(ScreenRow(con, list.topRow).find("1989"), std::string::npos);  // scrolled to it
  // Elsewhere a digit moves as any first letter does.
  PickListSpec plain = Numbered(0, 9);
  plain.items = {"1 Alpha", "2 Beta", "12 Gamma"};
  // 1 moves on from the first entry to "12 Gamma", then 2 wraps to "2 Beta"; digits taken together
  // would have stopped at "12 Gamma".
  EXPECT_EQ(Run(plain, "12{ENTER}"), "2 Beta");
}

}  // namespace
}  // namespace sw
