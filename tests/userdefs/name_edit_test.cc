/*
 * Drives the editors for manufacturers, card types, window data and field names, and the menu that
 * leads to them, with scripted keys. The fixture fills the lists with a few known entries and
 * covers the screen with letters, so a test can check both what was stored and what was given back
 * on the screen. Two tables of cases run the same checks over several list editors; the other
 * tests handle the window-data grid, the field names and the menu. An editor reads its keys as it
 * runs, so the script is queued first.
 */
#include "userdefs/name_edit.h"

#include <gtest/gtest.h>

#include "workspace/workspace_screen.h"

#include <algorithm>
#include <span>

#include "text/convert.h"
#include "test_program.h"

namespace sw {
namespace {

using test::TestProgram;

struct NameEditTest : ::testing::Test {
  TestProgram t;
  Program& p = t.program;

  void SetUp() override {
    p.defs.manufacturers[0] = FixedText("Fleer", 12);
    p.defs.manufacturers[1] = FixedText("Donruss", 12);
    p.defs.manufacturers[2] = FixedText("Score", 12);
    p.defs.cardTypes[0] = FixedText("Baseball", 12);
    p.defs.fieldNames = {"Grade", "Team", "Pos"};
    p.defs.windowData[0][0] = FixedText("Mint", 10);
    p.defs.windowData[2][0] = FixedText("Pitcher", 10);
    // Something on the screen for the editors to cover and give back.
    p.con.SetColor(7, 0);
    // Row 1 is filled with B and row 24 with Y. With a different letter in each row, text put back
    // in the wrong row is noticed as well as text not put back at all.
    for (int row = 1; row <= 24; ++row) {
      p.con.Locate(row, 1);
      p.con.Print(std::string(80, static_cast<char>('A' + row)));
    }
  }

  bool Made(ToneEvent tone) const {
    const auto& made = t.sound.Made();
    return std::find(made.begin(), made.end(), tone) != made.end();
  }
};

// Which list a case edits and where its entries live.
enum class Editor { kCardTypes, kManufacturers, kWindowData3 };

// Returns a view onto the program's own strings, not a copy, so it shows the entries as they are
// after an editor has run. Window data for field 3 lies at index 2, while EditWindowData counts
// fields from 1.
std::span<std::string> Entries(Program& p, Editor editor) {
  switch (editor) {
    case Editor::kCardTypes: return p.defs.cardTypes;
    case Editor::kManufacturers: return p.defs.manufacturers;
    default: return p.defs.windowData[2];
  }
}

void RunEditor(Program& p, Editor editor) {
  switch (editor) {
    case Editor::kCardTypes: EditList(UserDefsContextOf(p), EditedList::kCardTypes); break;
    case Editor::kManufacturers: EditList(UserDefsContextOf(p), EditedList::kManufacturers); break;
    default: EditWindowData(UserDefsContextOf(p), 3); break;
  }
}

struct LoopCase {
  const char* name;
  Editor editor;
  const char* keys;
  int entry;  // from 1
  const char* text;
};

// Every editor starts on entry 1 and wraps round at both ends.
const LoopCase kLoopCases[] = {
    {"CardTypeUpFromFirstGoesToLast", Editor::kCardTypes, "{UP}Cricket{TAB}", 40, "Cricket"},
    {"FillingLastCardTypeGoesToFirst", Editor::kCardTypes, "{UP}ABCDEFGHIJKL{HOME}X{TAB}", 1,
     "Xaseball"},
    {"TwelveTypedFillLastCardType", Editor::kCardTypes, "{UP}ABCDEFGHIJKL{TAB}", 40,
     "ABCDEFGHIJKL"},
    {"ManufacturerUpFromFirstGoesToLast", Editor::kManufacturers, "{UP}Upper Deck{F10}", 52,
     "Upper Deck"},
    {"Manufacturer13DownGoesTo14", Editor::kManufacturers,
     "{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}Pacific{TAB}",
     14, "Pacific"},
    {"DownFromLastManufacturerGoesToFirst", Editor::kManufacturers, "{UP}{DOWN}{HOME}T{TAB}", 1,
     "Tleer"},
    {"WindowDataUpFromFirstGoesToLast", Editor::kWindowData3, "{UP}Catcher{TAB}", 40,
     "Catcher"},
    {"EnterMovesOn", Editor::kWindowData3, "{ENTER}outfield{TAB}", 2, "Outfield"},
};

class EditLoopTest : public NameEditTest, public ::testing::WithParamInterface<LoopCase> {};

// In the case with {HOME}X, Up wraps from entry 1 to 40, the twelfth letter fills that entry and
// carries the cursor on to entry 1, and Home and X overtype Baseball as Xaseball.
TEST_P(EditLoopTest, StoresEntryAtWrappedPlace) {
  const LoopCase& c = GetParam();
  t.Keys(c.keys);
  RunEditor(p, c.editor);
  const size_t width = c.editor == Editor::kWindowData3 ? 10 : 12;
  EXPECT_EQ(Entries(p, c.editor)[static_cast<size_t>(c.entry - 1)], FixedText(c.text, width));
}

INSTANTIATE_TEST_SUITE_P(Editors, EditLoopTest, ::testing::ValuesIn(kLoopCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FinishCase {
  const char* name;
  Editor editor;
  const char* ending;
  bool kept;
};

// Three entries changed, then the editor ends: Tab and F10 keep all three,
// Esc puts all three back.
const FinishCase kFinishCases[] = {
    {"ManufacturersF10KeepsAll", Editor::kManufacturers, "{F10}", true},
    {"ManufacturersTabKeepsAll", Editor::kManufacturers, "{TAB}", true},
    {"ManufacturersEscRestoresAll", Editor::kManufacturers, "{ESC}", false},
    {"CardTypesEscRestoresAll", Editor::kCardTypes, "{ESC}", false},
    {"WindowDataEscRestoresAll", Editor::kWindowData3, "{ESC}", false},
};

class EditFinishTest : public NameEditTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(EditFinishTest, KeepsOrRestoresTheWholeList) {
  const FinishCase& c = GetParam();
  std::span<std::string> entries = Entries(p, c.editor);
  // A real copy is needed, since the view in entries changes along with the program's list.
  const std::vector<std::string> before(entries.begin(), entries.end());
  const std::vector<std::string> otherField(p.defs.windowData[0].begin(),
                                            p.defs.windowData[0].end());
  const ScreenMemory screen = p.con.Memory();
  t.Keys(std::string("{HOME}X{DOWN}{HOME}Y{DOWN}{HOME}Z") + c.ending);
  RunEditor(p, c.editor);
  if (c.kept) {
    // Only the first letter of each entry differs from before: Fleer becomes Xleer, Donruss
    // becomes Yonruss and Score becomes Zcore.
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(entries[i], std::string(1, "XYZ"[i]) + before[i].substr(1)) << i;
  } else {
    EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.end()), before);
  }
  EXPECT_EQ(std::vector<std::string>(p.defs.windowData[0].begin(), p.defs.windowData[0].end()),
            otherField);
  if (c.editor != Editor::kWindowData3) {
    EXPECT_EQ(p.con.Memory(), screen);
  }
}

INSTANTIATE_TEST_SUITE_P(Editors, EditFinishTest, ::testing::ValuesIn(kFinishCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NameEditTest, WindowDataGridShowsLabelsAndEntriesInCells) {
  t.Keys("{TAB}");
  DrawEditingHelp(UserDefsContextOf(p));
  EditWindowData(UserDefsContextOf(p), 1);  // leaves its window for the caller to remove
  EXPECT_EQ(t.Text(8, 6, 25), "\xb4 1st Field Window Data \xc3");
  EXPECT_EQ(t.Text(9, 8, 19), std::string(19, '~'));
  const std::string gap(14, ' ');
  // The labels stand 17 columns apart: three for the number, a blank, ten for the entry and three
  // blanks. Forty entries thus make four columns of ten over rows 10 to 19.
  EXPECT_EQ(t.Text(10, 7, 54),
            " 1: Mint" + std::string(9, ' ') + "11:" + gap + "21:" + gap + "31:");
  EXPECT_EQ(t.Text(19, 7, 3), "10:");
  EXPECT_EQ(t.Attr(10, 7), Attribute(11, 1));
  // Entry 1 covers columns 11 to 20, so column 20 shows that the highlight reaches the full width
  // and not just the four letters of Mint.
  EXPECT_EQ(t.Attr(10, 20), Attribute(15, 1));  // the entry being edited
  EXPECT_EQ(t.Text(4, 6, 5), "Use [");
  EXPECT_EQ(t.Text(6, 5, 8), " OVRSTR ");
}

TEST_F(NameEditTest, FieldNamesF10KeepsFirstAndLeavesOthers) {
  t.Keys("{HOME}{DEL}{DEL}{DEL}{DEL}{DEL}Cond{F10}");
  EditFieldNames(UserDefsContextOf(p));
  // Field names are stored without padding, unlike the list entries, though the screen shows them
  // padded to 12.
  EXPECT_EQ(p.defs.fieldNames[0], "Cond");
  EXPECT_EQ(p.defs.fieldNames[1], "Team");
  EXPECT_EQ(p.defs.fieldNames[2], "Pos");
  // The arrow of the name edited last blinks at column 25 until the caller clears it.
  EXPECT_EQ(t.Text(18, 25, 1), "\x1a");
  EXPECT_EQ(t.Attr(18, 25), Attribute(31, p.ui.Scheme().statusBackground));
  EXPECT_EQ(t.Text(18, 27, 12), "Cond        ");
}

TEST_F(NameEditTest, FieldNamesWrapAndEscRestoresAll) {
  // Up wraps from the first name to the third, and Down from there back to the first, so Q, W and
  // X touch all three names before Esc undoes them.
  t.Keys("{UP}{HOME}Q{DOWN}{HOME}W{DOWN}X{ESC}");
  EditFieldNames(UserDefsContextOf(p));
  EXPECT_EQ(p.defs.fieldNames, (std::array<std::string, 3>{"Grade", "Team", "Pos"}));

  t.Keys("{UP}{HOME}Q{DOWN}{HOME}W{TAB}");
  EditFieldNames(UserDefsContextOf(p));
  EXPECT_EQ(p.defs.fieldNames, (std::array<std::string, 3>{"Wrade", "Team", "Qos"}));
  EXPECT_EQ(FieldNames(ViewOf(p)), p.defs.fieldNames);
}

TEST_F(NameEditTest, MenuNamesFieldsThenClearsArrowsAndRestoresTop) {
  // F and N pick the field names from the menu; End puts the cursor behind Grade, so the typed
  // text is appended rather than overtyped.
  t.Keys("FN{END} Pos{TAB}");
  NameEditMenu(UserDefsContextOf(p), {});
  EXPECT_EQ(p.defs.fieldNames[0], "Grade Pos");
  for (int row = 3; row <= 7; ++row)
    EXPECT_EQ(t.Row(row), std::string(80, static_cast<char>('A' + row))) << row;
  for (int row = 18; row <= 20; ++row) EXPECT_EQ(t.Text(row, 25, 1), " ") << row;
}

TEST_F(NameEditTest, MenuEscOnSecondLineRestoresScreenWithCancelTones) {
  // The x on the first line, and F9 and q on the second, are no choices and must be swallowed
  // without ending the menu; the check on KeysLeft shows that Esc was still reached.
  t.Keys("xF{F9}q{ESC}");
  NameEditMenu(UserDefsContextOf(p), {});
  EXPECT_TRUE(Made({900, 2}));
  EXPECT_TRUE(Made({200, 2}));
  for (int row = 4; row <= 7; ++row)
    EXPECT_EQ(t.Text(row, 15, 53), std::string(53, static_cast<char>('A' + row))) << row;
  EXPECT_EQ(t.backend.KeysLeft(), 0u);
}

TEST_F(NameEditTest, SetsWorkspaceNamesFieldsOnCardPanelAndRedrawsItsScreen) {
  int redraws = 0;
  auto redraw = [&redraws] { ++redraws; };
  t.Keys("FN{DOWN}{HOME}Club{TAB}");
  const AfterCommand after =
      NameEditMenu(UserDefsContextOf(p), {.redrawAfterFieldNames = redraw, .cancelTonesOnFieldChoice = false});
  EXPECT_EQ(p.defs.fieldNames[1], "Club");
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(after, AfterCommand::kRedisplay);
  for (int row = 3; row <= 7; ++row)
    EXPECT_EQ(t.Row(row), std::string(80, static_cast<char>('A' + row))) << row;

  // Esc on the window-data line is silent there.
  t.sound.ForgetMade();
  // With default options an Esc on the second line sounds {200, 2}; here that tone is turned off.
  // A cancelled choice also asks for no redraw, so the count stays at 1.
  t.Keys("FE{ESC}");
  NameEditMenu(UserDefsContextOf(p), {.redrawAfterFieldNames = redraw, .cancelTonesOnFieldChoice = false});
  EXPECT_FALSE(Made({200, 2}));
  EXPECT_EQ(redraws, 1);
}

TEST_F(NameEditTest, MenuOpensManufacturerEditor) {
  // A small m is accepted as the choice, and Bowman, one letter longer than Fleer, overtypes it
  // completely.
  t.Keys("m{HOME}Bowman{TAB}");
  NameEditMenu(UserDefsContextOf(p), {});
  EXPECT_EQ(p.defs.manufacturers[0], FixedText("Bowman", 12));
}

}  // namespace
}  // namespace sw
