/*
 * Tests EditField, the editor for one line of text that the forms are built on. A table of cases
 * queues keys for a single field and compares the text, the number of the field to go to, the
 * flags, the refusals and what is left on the screen. The tests after it cover what depends on
 * more than one edit or on the set-up: the position taken from the cursor, the insert mode carried
 * from field to field, monochrome colours and silenced tones. EditorFlags is the state that edits
 * share; FieldEdit holds what belongs to one.
 */
#include "widgets/field_editor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "text/convert.h"
#include "platform/failure.h"
#include "platform/memory_display.h"
#include "widgets/widget_fixture.h"

namespace sw {
namespace {

struct FieldEditorTest : test::WidgetTest {};

struct EditCase {
  const char* name;
  const char* initial;
  int width;
  // The editor only changes this number; wrapping it round is left to the form. With a fixed
  // manufacturer a step back from field 2 passes over 1 and gives 0, which EditCard turns into 10.
  int field;
  bool search;
  bool fixedManufacturer;
  bool formActive;
  bool insertMode;
  // Where a letter from a to f follows a hex escape, the literal is split in two, because C++
  // would otherwise read that letter as another digit of the escape.
  const char* keys;
  // Expected.
  const char* text;
  int fieldAfter;
  bool cancelled;
  bool finishedByF10;
  // True after a key that moves to another field and after Esc in a form; false once Tab or F10
  // has ended it.
  bool formActiveAfter;
  int refusals;
};

// Editing starts behind the last character, so with AB two Lefts reach the start and a third
// leaves for the field before. Typing the last free character moves on, except in a search, and so
// does Right onto the end; End only puts the cursor there. Outside a form Esc restores the text
// and the edit goes on: X, Esc and Y turn SMITH into SMITHY, with cancelled still set at the end.
const EditCase kEditCases[] = {
    {"WordsGetCapitals", "", 16, 4, false, false, true, false, "jones smith{TAB}",
     "Jones Smith", 4, false, false, false, 0},
    {"CapitalOnlyAfterBlankAtEnd", "ab", 16, 4, false, false, true, true, "{HOME}x{TAB}",
     "xab", 4, false, false, false, 0},
    {"FullFieldMovesOn", "", 3, 2, false, false, true, false, "123", "123", 3, false, false,
     true, 0},
    {"FullSearchFieldStaysAndEnterEnds", "", 3, 2, true, false, true, false, "123{ENTER}",
     "123", 2, false, false, false, 0},
    {"EnterOnEmptySearchFieldMovesOn", "", 10, 8, true, false, true, false, "{ENTER}", "", 9,
     false, false, true, 0},
    {"EnterRefusedOutsideForm", "AB", 10, 4, false, false, false, false, "{ENTER}{TAB}", "AB",
     4, false, false, false, 1},
    {"BackspaceAtStartSkipsFixedManufacturer", "12", 3, 2, false, true, true, false,
     "{HOME}{BS}", "12", 0, false, false, true, 0},
    {"UpWithoutFixedManufacturer", "12", 3, 2, false, false, true, false, "{UP}", "12", 1,
     false, false, true, 0},
    {"LeftAtStartOfLaterField", "AB", 16, 4, false, true, true, false, "{LEFT}{LEFT}{LEFT}",
     "AB", 3, false, false, true, 0},
    {"RightAtEndAndDown", "AB", 16, 4, false, false, true, false, "{RIGHT}", "AB", 5, false,
     false, true, 0},
    {"Down", "AB", 16, 4, false, false, true, false, "{HOME}{DOWN}", "AB", 5, false, false,
     true, 0},
    {"InsertInTheMiddle", "ABD", 16, 4, false, false, true, true, "{LEFT}C{TAB}", "ABCD", 4,
     false, false, false, 0},
    {"OverstrikeReplaces", "ABD", 16, 4, false, false, true, false, "{HOME}XY{TAB}", "XYD", 4,
     false, false, false, 0},
    {"OverstrikeInsideFullFieldStays", "123", 3, 2, false, false, true, false, "{HOME}9{TAB}",
     "923", 2, false, false, false, 0},
    {"DelAtEndBeepsDelInsideRemoves", "ABC", 16, 4, false, false, true, false,
     "{DEL}{HOME}{DEL}{TAB}", "BC", 4, false, false, false, 1},
    {"BackspaceRemovesLeft", "ABC", 16, 4, false, false, true, false, "{LEFT}{BS}{TAB}", "AC",
     4, false, false, false, 0},
    {"InsertIntoFullFieldBeeps", "ABC", 3, 4, true, false, true, true, "{HOME}Z{TAB}", "ABC", 4,
     false, false, false, 1},
    {"TypingAtEndOfFullSearchFieldIsSilent", "ABC", 3, 4, true, false, true, false, "Z{TAB}",
     "ABC", 4, false, false, false, 0},
    {"EndReachingEndColumnDoesNotMoveOn", "ABC", 3, 4, false, false, true, false,
     "{HOME}{END}{TAB}", "ABC", 4, false, false, false, 0},
    {"RightOntoEndColumnMovesOn", "ABC", 3, 4, false, false, true, false, "{HOME}{RIGHT}{RIGHT}"
     "{RIGHT}", "ABC", 5, false, false, true, 0},
    {"InsAtEndColumnReturns", "ABC", 3, 4, true, false, true, false, "{INS}", "ABC", 4, false,
     false, true, 0},
    {"CodePage437LettersAreTypedAndCapitalised", "", 16, 4, false, false, true, false,
     "pe\xA4" "a \x82" "clair\xFF{TAB}", "Pe\xA4" "a \x90" "clair", 4, false, false, false, 1},
    {"ControlAndExtendedKeysBeep", "A", 16, 4, false, false, true, false, "\x01{F1}{ALT+Q}{TAB}",
     "A", 4, false, false, false, 3},
    {"F10EndsForm", "A", 16, 4, false, false, true, false, "B{F10}", "AB", 4, false, true,
     false, 0},
    {"EscInFormRestoresAndEnds", "SMITH", 16, 4, false, false, true, false, "SON{ESC}",
     "SMITH", 4, true, true, true, 0},
    {"EscOutsideFormOnlyRestores", "SMITH", 16, 4, false, false, false, false, "X{ESC}Y{TAB}",
     "SMITHY", 4, true, false, false, 0},
};

class EditFieldCases : public FieldEditorTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditFieldCases, KeysGiveTextFieldAndFlags) {
  const EditCase& c = GetParam();
  flags.formActive = c.formActive;
  flags.insertMode = c.insertMode;
  flags.cancelled = true;  // every edit starts by clearing it
  backend.AddKeys(c.keys);
  // The edit carries both input and result: EditField replaces text and fieldNumber in it, which
  // is why it is built anew from the constant row.
  FieldEdit edit{.row = 14, .column = 41, .width = c.width, .text = c.initial,
                 .fieldNumber = c.field, .searchForm = c.search,
                 .fixedManufacturer = c.fixedManufacturer};
  EditField(ui, flags, edit);
  EXPECT_EQ(edit.text, c.text);
  EXPECT_EQ(edit.fieldNumber, c.fieldAfter);
  EXPECT_EQ(flags.cancelled, c.cancelled);
  EXPECT_EQ(flags.finishedByF10, c.finishedByF10);
  EXPECT_EQ(flags.formActive, c.formActiveAfter);
  EXPECT_EQ(Refusals(), c.refusals);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  // The field shows the result, and nothing of a longer text typed before.
  EXPECT_EQ(ScreenText(con, 14, 41, c.width), FixedText(c.text, static_cast<size_t>(c.width)));
  // However the edit ends, the cursor is hidden and back at the first column of the field.
  EXPECT_FALSE(con.Cursor().visible);
  EXPECT_EQ(con.CursorColumn(), 41);
}

INSTANTIATE_TEST_SUITE_P(Keys, EditFieldCases, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FieldEditorTest, EditsAtTheCursorInTheFieldColours) {
  con.Locate(12, 37);
  flags.formActive = true;
  backend.AddKeys("AB{TAB}");
  // No row or column is given, so the field lies where the cursor was put, at row 12, column 37.
  FieldEdit edit{.width = 4, .text = "", .fieldNumber = 3};
  EditField(ui, flags, edit);
  // One cell more than the width of 4 is read, to show that nothing is written behind the field.
  EXPECT_EQ(ScreenText(con, 12, 37, 5), "AB   ");
  // Column 40 is the last cell of the field: the colour covers its whole width, not only the two
  // letters typed.
  EXPECT_EQ(ScreenAttribute(con, 12, 40), Attribute(15, 1));
  // Only the first field of a form shows the mode indicator.
  EXPECT_EQ(ScreenText(con, 6, 5, 8), std::string(8, ' '));
}

TEST_F(FieldEditorTest, InsToggleShowsIndicatorAndCursorShapeAndHoldsForLaterFields) {
  flags.formActive = true;
  backend.AddKeys("A{INS}");
  FieldEdit first{.row = 11, .column = 41, .width = 3, .text = "", .fieldNumber = 2};
  // The script ends while the editor waits: the end passes through.
  EXPECT_THROW(EditField(ui, flags, first), KeyScriptEnded);
  EXPECT_EQ(ScreenText(con, 6, 5, 8), " INSERT ");
  EXPECT_EQ(ScreenAttribute(con, 6, 5), Attribute(15, 2));
  EXPECT_TRUE(con.Cursor().visible);
  EXPECT_EQ(con.Cursor().startLine, 3);
  // The A was typed at column 41, so the cursor waits one further on.
  EXPECT_EQ(con.CursorColumn(), 42);

  // The next form starts in insert mode with the tall cursor.
  FieldEdit next{.row = 11, .column = 41, .width = 3, .text = "", .fieldNumber = 21};
  // No key is queued, so the tall cursor here can come only from the mode kept in flags.
  EXPECT_THROW(EditField(ui, flags, next), KeyScriptEnded);
  EXPECT_TRUE(flags.insertMode);
  EXPECT_EQ(con.Cursor().startLine, 3);

  backend.AddKeys("{INS}");
  EXPECT_THROW(EditField(ui, flags, next), KeyScriptEnded);
  EXPECT_EQ(ScreenText(con, 6, 5, 8), " OVRSTR ");
  EXPECT_EQ(con.Cursor().startLine, 6);
  EXPECT_EQ(con.Cursor().stopLine, 7);
}

TEST_F(FieldEditorTest, MonochromeColours) {
  backend.SetMonochrome(true);
  // Built after the display was switched to monochrome, and used here in place of the fixture's
  // ui.
  Ui mono(con, sound, "");
  flags.formActive = true;
  backend.AddKeys("{TAB}");
  FieldEdit edit{.row = 10, .column = 41, .width = 3, .text = "X", .fieldNumber = 1};
  EditField(mono, flags, edit);
  EXPECT_EQ(ScreenAttribute(con, 10, 41), Attribute(15, 0));
  // The indicator is dark on light here, where the colour display has 15 on 2.
  EXPECT_EQ(ScreenAttribute(con, 6, 5), Attribute(0, 7));
}

TEST_F(FieldEditorTest, EscSoundsCancelTonesOnlyWithSoundOn) {
  flags.formActive = true;
  backend.AddKeys("{ESC}");
  FieldEdit edit{.row = 10, .column = 41, .width = 3, .text = "", .fieldNumber = 4};
  EditField(ui, flags, edit);
  // Compared as a whole list, so Esc must make exactly these three tones in this order.
  EXPECT_EQ(sound.Made(), (std::vector<ToneEvent>{{400, 1}, {300, 1}, {200, 2}}));

  sound.ForgetMade();
  Ui silent(con, sound, "/S");
  backend.AddKeys("{ESC}");
  // The same edit and flags can serve again, because Esc in a form restores the text and leaves
  // formActive set.
  EditField(silent, flags, edit);
  EXPECT_TRUE(sound.Made().empty());
  // The option takes away only the sound; the edit is still cancelled.
  EXPECT_TRUE(flags.cancelled);
}

}  // namespace
}  // namespace sw
