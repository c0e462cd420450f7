/*
 * Runs the picks for card types, manufacturers, field values and search terms on a small
 * vocabulary and checks what they return and leave on screen. SmallVocabulary fills a few slots,
 * PickContext hands them to the picks with the Ui and the flags, and kPickCases gives PickCases
 * one key script per case. The other tests look at what a result cannot show: the form position
 * moving on, the rows under a window coming back, the window itself, and the keys TypeText takes.
 */
#include "widgets/pick_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "text/convert.h"
#include "platform/failure.h"
#include "platform/memory_display.h"
#include "widgets/widget_fixture.h"
#include "data/selection.h"

namespace sw {
namespace {

// Both markers have to stay above kPickCases, which copies them at program start; such objects are
// built from top to bottom within a file.
const std::string kBack(1, kBackMarker);
const std::string kKeep(1, kKeepMarker);

// A few named entries in otherwise empty (blank) slots, as the files hold them.
UserDefinables SmallVocabulary() {
  UserDefinables defs;
  defs.cardTypes[0] = FixedText("Baseball", 12);
  defs.cardTypes[1] = FixedText("Football", 12);
  defs.manufacturers[0] = FixedText("TOPPS", 12);
  defs.manufacturers[1] = FixedText("FLEER", 12);
  // The last slot, where {END} lands when no mixed item follows the makers.
  defs.manufacturers[51] = FixedText("LAST MAKER", 12);
  defs.windowData[0][0] = FixedText("MINT", 10);
  defs.windowData[0][1] = FixedText("date$", 10);
  defs.windowData[1][0] = FixedText("ROOKIE", 10);
  // Each of the three fields has 40 slots, so with the typing item in front the search over all
  // fields has 1 + 3 x 40 = 121 entries and ends here.
  defs.windowData[2][39] = FixedText("LAST ERROR", 10);
  return defs;
}

struct PickWindowsTest : test::WidgetTest {
  // Has to be declared before pick, which is built from it: members are initialised in the order
  // they are declared.
  UserDefinables defs = SmallVocabulary();
  PickContext pick{ui, flags, defs};
};

using Pick = std::function<std::string(const PickContext&)>;

struct PickCase {
  const char* name;
  Pick run;
  const char* keys;
  std::string result;
  bool cancelled;
  int refusals;
};

// Takes the position by value, because PickFieldValue moves its argument on and a table case has
// no use for that.
std::string Field(const PickContext& pick, int position) {
  return PickFieldValue(pick, position);
}

// Positions 8, 9 and 10 stand for the three fields in order. In the search over all fields ROOKIE
// is entry 1 + 40 + 1 = 42, reached by four pages of 9 and five steps: 1 + 36 + 5. In
// SearchTermTyped the second {ENTER} meets an empty line and is the one refusal; the text then
// gains a capital and loses its trailing blank. {ESC} while typing leaves cancelled false, {ESC}
// in the list sets it.
const PickCase kPickCases[] = {
    {"CardTypeFirst", PickCardType, "{DOWN}{ENTER}", FixedText("Football", 12), false, 0},
    {"CardTypeEsc", PickCardType, "{ESC}", "", false, 0},
    {"SelectionEndsWithMixed",
     [](const PickContext& p) { return PickManufacturer(p, ManufacturerPick::kSelection); },
     "{END}{ENTER}", kMixedItem, false, 0},
    {"ListEndsWithMixed",
     [](const PickContext& p) { return PickManufacturer(p, ManufacturerPick::kList); },
     "{UP}{ENTER}", kMixedItem, false, 0},
    {"FormFieldHasNoMixed",
     [](const PickContext& p) { return PickManufacturer(p, ManufacturerPick::kFormField); },
     "{END}{ENTER}", FixedText("LAST MAKER", 12), false, 0},
    {"FormFieldUpGoesBack",
     [](const PickContext& p) { return PickManufacturer(p, ManufacturerPick::kFormField); },
     "{UP}", kBack, false, 0},
    {"FieldValueListStartsWithTyping", [](const PickContext& p) { return Field(p, 8); },
     "{ENTER}", kTypeItem, false, 0},
    {"FieldValueOfSecondField", [](const PickContext& p) { return Field(p, 9); },
     "{DOWN}{ENTER}", FixedText("ROOKIE", 10), false, 0},
    {"FieldValueDateBecomesToday", [](const PickContext& p) { return Field(p, 8); },
     "{DOWN}{DOWN}{ENTER}", "12/22/26", false, 0},
    {"FieldValueRightKeeps", [](const PickContext& p) { return Field(p, 8); }, "{RIGHT}", kKeep,
     false, 0},
    {"FieldValueEscCancels", [](const PickContext& p) { return Field(p, 10); }, "{ESC}", "",
     true, 0},
    {"SearchTermDate",
     [](const PickContext& p) { return PickSearchTerm(p, SearchField::kFirst); },
     "{DOWN}{DOWN}{ENTER}", "12/22/26", false, 0},
    {"SearchTermAllFieldsLastOf121",
     [](const PickContext& p) { return PickSearchTerm(p, SearchField::kAll); }, "{END}{ENTER}",
     FixedText("LAST ERROR", 10), false, 0},
    {"SearchTermAllFieldsSecondFieldFollowsFirst",
     [](const PickContext& p) { return PickSearchTerm(p, SearchField::kAll); },
     "{PGDN}{PGDN}{PGDN}{PGDN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}",
     FixedText("ROOKIE", 10), false, 0},
    {"SearchTermTyped",
     [](const PickContext& p) { return PickSearchTerm(p, SearchField::kThird); },
     "{ENTER}{ENTER}gem mint {ENTER}", "Gem mint", false, 1},
    {"SearchTermTypingEscGivesEmpty",
     [](const PickContext& p) { return PickSearchTerm(p, SearchField::kSecond); },
     "{ENTER}{ESC}", "", false, 0},
    {"SearchTermEscSkipsTyping",
     [](const PickContext& p) { return PickSearchTerm(p, SearchField::kSecond); }, "{ESC}", "",
     true, 0},
};

class PickCases : public PickWindowsTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickCases, ReturnsTheChoice) {
  const PickCase& c = GetParam();
  backend.AddKeys(c.keys);
  EXPECT_EQ(c.run(pick), c.result);
  EXPECT_EQ(flags.cancelled, c.cancelled);
  EXPECT_EQ(Refusals(), c.refusals);
  // A pick that returned too early could pass the checks above, but would leave keys behind.
  EXPECT_EQ(backend.KeysLeft(), 0u);
}

// The name becomes part of the test's name, so it has to be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(PickWindows, PickCases, ::testing::ValuesIn(kPickCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The position goes from 9 to 10 for a choice, the back marker and {ESC} alike, so a caller going
// back has to allow for that step.
TEST_F(PickWindowsTest, FieldValueMovesTheFormOnWhateverWasChosen) {
  for (const char* keys : {"{ENTER}", "{UP}", "{ESC}"}) {
    int position = 9;
    backend.AddKeys(keys);
    PickFieldValue(pick, position);
    EXPECT_EQ(position, 10) << keys;
  }
}

TEST_F(PickWindowsTest, WindowedPicksRestoreTheScreenExactly) {
  const std::function<void()> runs[] = {
      [&] { PickManufacturer(pick, ManufacturerPick::kFormField); },
      [&] { PickSearchTerm(pick, SearchField::kAll); },
  };
  for (const char* keys : {"{ESC}", "{DOWN}{ENTER}", "{END}{ENTER}"}) {
    for (const auto& run : runs) {
      FillScreen();
      ScreenMemory before = con.Memory();
      backend.AddKeys(keys);
      run();
      // Row 24 holds the search window's instructions; the rest is as it was.
      for (int offset = 0; offset < CellOffset(24, 1); ++offset)
        ASSERT_EQ(con.Memory()[offset], before[offset]) << keys << " offset " << offset;
    }
  }
}

TEST_F(PickWindowsTest, TypedSearchTermRestoresTheScreenUnderItsDialog) {
  FillScreen();
  ScreenMemory before = con.Memory();
  // {ENTER} takes the typing item, so the list window and the dialog have both been drawn before
  // the rows are compared.
  backend.AddKeys("{ENTER}x{ENTER}");
  EXPECT_EQ(PickSearchTerm(pick, SearchField::kFirst), "X");
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + CellOffset(24, 1), con.Memory().begin()));
  EXPECT_EQ(Trim(ScreenRow(con, 24)), "Please type what you wish to look for.");
}

TEST_F(PickWindowsTest, FormFieldWindowIsDrawnAroundTheList) {
  backend.AddKeys("{DOWN}");  // the script ends while the list waits
  // Nothing restores the screen as the exception passes, so the window can still be read: the
  // first maker on row 6, the bar on row 7.
  EXPECT_THROW(PickManufacturer(pick, ManufacturerPick::kFormField), KeyScriptEnded);
  EXPECT_EQ(ScreenText(con, 4, 50, 16), "\xb4 Manufacturer \xc3");
  EXPECT_EQ(ScreenText(con, 5, 50, 16), std::string(16, '\xdf'));
  EXPECT_EQ(ScreenText(con, 7, 52, 5), "FLEER");
  EXPECT_EQ(ScreenAttribute(con, 7, 52), Attribute(15, 5));
}

struct TypeCase {
  const char* keys;
  const char* result;
  int refusals;
};

// {ENTER} and {BS} on an empty line, characters past the tenth and keys the line does not take get
// a beep each: the brace, written {{, the ~ and {UP} make three. The first character becomes a
// capital, \xA4 turning into \xA5, while a later \x81 stays as typed. The literal is split after
// \xA4 because the "a" of "and" would otherwise be read as another hex digit.
TEST_F(PickWindowsTest, TypeTextKeys) {
  const TypeCase cases[] = {
      {"abc{ENTER}", "Abc", 0},
      {"{ENTER}{BS}q{ENTER}", "Q", 2},
      {"ab{BS}{BS}{BS}c{ENTER}", "C", 1},
      {"x{{~{UP}y{ENTER}", "Xy", 3},
      {"0123456789abc{ENTER}", "0123456789", 3},
      {"ab{ESC}", "", 0},
      {"\xA4" "and\xFF\x7F\x81{ENTER}", "\xA5" "and\x81", 2},
  };
  for (const TypeCase& c : cases) {
    sound.ForgetMade();
    backend.AddKeys(c.keys);
    EXPECT_EQ(TypeText(ui, 15, 4, 10, 20, 47), c.result) << c.keys;
    EXPECT_EQ(Refusals(), c.refusals) << c.keys;
    // After {ESC} the result is empty and the cells are not compared.
    if (*c.result) {
      EXPECT_EQ(ScreenText(con, 20, 47, 10), FixedText(c.result, 10)) << c.keys;
    }
  }
}

}  // namespace
}  // namespace sw
