/*
 * Tests the card form as a whole through EditCard, and on their own the two editors for amounts
 * and quantities, EditMoney and ChangeQuantity. Most checks are rows of a table: keys are queued,
 * the editor runs until a key ends it, and the value, the field number, the flags and the tones
 * are compared. The field number goes in and comes back by reference, and the flags tell the
 * caller whether to go on to that field or to stop. Other tests look at the screen, during the
 * edit by letting the script run out, or afterwards.
 */
#include "widgets/card_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "text/convert.h"
#include "platform/failure.h"
#include "platform/memory_display.h"
#include "widgets/widget_fixture.h"

namespace sw {
namespace {

// Two manufacturers, two entries for the first user field, one for the second and none for the
// third, so that a pick can be reached with a few arrow keys. The rest stays as UserDefinables
// sets it up.
UserDefinables SmallVocabulary() {
  UserDefinables defs;
  defs.manufacturers[0] = FixedText("TOPPS", 12);
  defs.manufacturers[1] = FixedText("FLEER", 12);
  defs.windowData[0][0] = FixedText("MINT", 10);
  defs.windowData[0][1] = FixedText("DATE$", 10);
  defs.windowData[1][0] = FixedText("ROOKIE", 10);
  return defs;
}

// Only the manufacturer is filled in. An empty name gives 12 blanks, as a new card in a mixed file
// has.
CardRecord BlankCard(const std::string& manufacturer) {
  CardRecord card;
  card.manufacturer = FixedText(manufacturer, 12);
  return card;
}

// A card with a value in every field but the last two user fields, so that a change or a loss in
// any of the filled ones shows up in its summary.
CardRecord RuthCard() {
  CardRecord card = BlankCard("TOPPS");
  card.number = 5;
  card.initial = FixedText("B.", 2);
  card.lastName = FixedText("Ruth", 16);
  card.quantity = 2;
  card.lowValue = 3;
  card.highValue = 4;
  card.userFields[0] = FixedText("MINT", 10);
  return card;
}

// The card as one line: its fields trimmed, amounts as the panel shows them.
std::string Summary(const CardRecord& c) {
  std::string text = TrimRight(c.manufacturer) + "|" + std::to_string(c.number) + "|" +
                     TrimRight(c.initial) + "|" + TrimRight(c.lastName) + "|" +
                     std::to_string(c.quantity) + "|" + Trim(Picture(c.lowValue, "#####.##")) +
                     "|" + Trim(Picture(c.highValue, "#####.##"));
  // An empty user field still adds its bar, so the position of a value tells its field: "MINT||"
  // is a first field followed by two empty ones.
  for (const std::string& field : c.userFields) text += "|" + TrimRight(field);
  return text;
}

struct CardFormTest : test::WidgetTest {
  UserDefinables defs = SmallVocabulary();
};

// How far the card is filled before the keys: with the manufacturer alone, with a last name as
// well, or as RuthCard makes it.
enum class Start { kBlank, kNamed, kRuth };

struct FormCase {
  const char* name;
  CardFormKind kind;
  const char* fileManufacturer;  // "" for a mixed file
  Start start;
  // Fields are counted from 1 for the manufacturer through number, initial, last name, quantity,
  // low and high value to the user fields 8 to 10. On the screen field n stands on row 9 + n.
  int field;
  const char* keys;
  // Expected.
  const char* card;
  int fieldAfter;
  // Still true only after Esc, which reports itself through the other two flags; Tab and F10 clear
  // it.
  bool formActive;
  bool cancelled;
  bool finishedByF10;
};

constexpr CardFormKind kEntry = CardFormKind::kEntry;
constexpr CardFormKind kSearch = CardFormKind::kSearch;
constexpr CardFormKind kPrices = CardFormKind::kPrices;
// The summary of RuthCard. A case that expects it shows that its keys left the card unchanged.
constexpr const char* kRuth = "TOPPS|5|B.|Ruth|2|3.00|4.00|MINT||";

// In the first case the start at 1 moves to 2, since the file fixes the manufacturer. The third
// digit fills the number and the j fills the initial, so both move on without Enter, and 1234 and
// 7 become 12.34 and 0.70. Moving wraps around: Up from 2 passes over 1 to 10, and in a mixed file
// Left from 1 goes to 10. The prices form knows only 6 and 7, so two Downs from 6 return to it.
const FormCase kFormCases[] = {
    {"NewCardThroughEveryField", kEntry, "TOPPS", Start::kBlank, 1,
     "123jsmith{ENTER}{ENTER}1234{ENTER}7{ENTER}{DOWN}{ENTER}{TAB}",
     "TOPPS|123|J.|Smith|0|12.34|0.70|MINT||", 9, false, false, false},
    // A full field moves on by itself: an [ENTER] typed after it out of
    // habit moves past the initial, and the P goes into the last name.
    {"EnterAfterAFullNumberSkipsTheInitial", kEntry, "TOPPS", Start::kBlank, 1, "166{ENTER}PO'Neill{F10}",
     "TOPPS|166||PO'Neill|0|0.00|0.00|||", 4, false, false, true},
    {"EscRestoresEveryField", kEntry, "TOPPS", Start::kRuth, 1, "7{DOWN}{DOWN}{DOWN}++{ESC}",
     kRuth, 5, true, true, true},
    {"NamedCardWithoutLowValueStartsThere", kEntry, "TOPPS", Start::kNamed, 1, "5{TAB}",
     "TOPPS|0||Ruth|0|0.50|0.00|||", 6, false, false, false},
    {"LargestAmountIsKept", kEntry, "TOPPS", Start::kRuth, 6, "9999999{F10}",
     "TOPPS|5|B.|Ruth|2|99999.99|4.00|MINT||", 7, false, false, true},
    {"ZeroOrNothingKeepsTheAmounts", kEntry, "TOPPS", Start::kRuth, 6, "0{ENTER}{F10}", kRuth, 7,
     false, false, true},
    {"UpFromNumberSkipsFixedManufacturer", kEntry, "TOPPS", Start::kRuth, 1, "{UP}{F10}", kRuth,
     10, false, false, true},
    {"WrapFromLastFieldToFirst", kEntry, "TOPPS", Start::kRuth, 10, "{RIGHT}{TAB}", kRuth, 2,
     false, false, false},
    {"MixedFilePicksManufacturer", kEntry, "", Start::kBlank, 1, "{DOWN}{ENTER}{TAB}",
     "FLEER|0|||0|0.00|0.00|||", 2, false, false, false},
    {"BackFromManufacturerToThirdThenSecondField", kEntry, "", Start::kRuth, 1,
     "{LEFT}{UP}{F10}", kRuth, 9, false, false, true},
    {"DateEntryAndKeep", kEntry, "TOPPS", Start::kRuth, 8, "{DOWN}{DOWN}{ENTER}{RIGHT}{TAB}",
     "TOPPS|5|B.|Ruth|2|3.00|4.00|12/22/26||", 10, false, false, false},
    {"TypingAUserField", kEntry, "TOPPS", Start::kBlank, 8, "{ENTER}gem{TAB}",
     "TOPPS|0|||0|0.00|0.00|Gem||", 8, false, false, false},
    {"PricesFormWrapsDownToLow", kPrices, "TOPPS", Start::kBlank, 6, "{DOWN}{DOWN}250{ENTER}",
     "TOPPS|0|||0|2.50|0.00|||", 6, false, false, false},
    {"PricesFormWrapsUpToHigh", kPrices, "TOPPS", Start::kNamed, 6, "{UP}1{ENTER}",
     "TOPPS|0||Ruth|0|0.00|0.10|||", 7, false, false, false},
    {"FullLastNameMovesOn", kEntry, "TOPPS", Start::kBlank, 4, "Fernandez-Garcia{F10}",
     "TOPPS|0||Fernandez-Garcia|0|0.00|0.00|||", 5, false, false, true},
    {"SearchTypesUserFields", kSearch, "", Start::kBlank, 8, "mint{ENTER}",
     "|0|||0|0.00|0.00|Mint||", 8, false, false, false},
    {"SearchTypesAFullUserField", kSearch, "", Start::kBlank, 8, "gem mint 9{ENTER}",
     "|0|||0|0.00|0.00|Gem Mint 9||", 8, false, false, false},
    {"SearchTypesMixedManufacturer", kSearch, "", Start::kBlank, 1, "top{ENTER}",
     "Top|0|||0|0.00|0.00|||", 1, false, false, false},
    {"SearchTypesAFullManufacturer", kSearch, "", Start::kBlank, 1, "stadium club{ENTER}",
     "Stadium Club|0|||0|0.00|0.00|||", 1, false, false, false},
    {"SearchInitialHasNoPoint", kSearch, "TOPPS", Start::kBlank, 3, "j{ENTER}",
     "TOPPS|0|J||0|0.00|0.00|||", 3, false, false, false},
    {"SearchQuantityZeroMovesOnOtherwiseEnds", kSearch, "TOPPS", Start::kBlank, 5,
     "{ENTER}{UP}+{ENTER}", "TOPPS|0|||1|0.00|0.00|||", 5, false, false, false},
};

class FormCases : public CardFormTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(FormCases, EditsTheCard) {
  const FormCase& c = GetParam();
  CardRecord card = BlankCard(c.fileManufacturer);
  if (c.start == Start::kNamed) card.lastName = FixedText("Ruth", 16);
  // Replaces the whole card, manufacturer included, so in a mixed file this card already carries
  // TOPPS.
  if (c.start == Start::kRuth) card = RuthCard();
  // An empty manufacturer stands for a mixed file, in which field 1 can be edited.
  FormContext form{ui, flags, defs, c.fileManufacturer, c.kind};
  // A copy, because EditCard writes the field it ended on into it, and the table row is constant.
  int field = c.field;
  backend.AddKeys(c.keys);
  EditCard(form, card, field);
  EXPECT_EQ(Summary(card), c.card);
  EXPECT_EQ(field, c.fieldAfter);
  EXPECT_EQ(flags.formActive, c.formActive);
  EXPECT_EQ(flags.cancelled, c.cancelled);
  EXPECT_EQ(flags.finishedByF10, c.finishedByF10);
  // A form that ended too early would leave keys behind; one that went on too long would have
  // thrown when the script ran out.
  EXPECT_EQ(backend.KeysLeft(), 0u);
}

// GoogleTest takes these names as parts of test names, so each must be unique in the table and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(CardForm, FormCases, ::testing::ValuesIn(kFormCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The card number takes digits only: a letter is refused with one tone and
// never reaches the field, in the entry form as in find.
TEST_F(CardFormTest, CardNumberRefusesAllButDigits) {
  for (CardFormKind kind : {kEntry, kSearch}) {
    // The sound is shared by both rounds; without this the refusal of the first would be counted
    // again in the second.
    sound.ForgetMade();
    CardRecord card = BlankCard("TOPPS");
    FormContext form{ui, flags, defs, "TOPPS", kind};
    int field = kFormNumber;
    backend.AddKeys("Q7{TAB}");
    EditCard(form, card, field);
    EXPECT_EQ(card.number, 7);
    // The number is right-aligned in its three columns.
    EXPECT_EQ(ScreenText(con, 11, 36, 3), "  7");
    EXPECT_EQ(Refusals(), 1);
  }
}

// The form prints only its fields (and the editor's mode indicator); every
// help window it opened is closed by putting back what lay beneath.
TEST_F(CardFormTest, HelpWindowsRestoreTheScreenExactly) {
  struct Path {
    int field;
    const char* keys;
  };
  const Path paths[] = {
      {1, "{DOWN}{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}{RIGHT}{RIGHT}{TAB}"},
      {6, "1{ESC}"},
      {8, "{UP}{UP}{TAB}"},
      {9, "{RIGHT}{RIGHT}{TAB}"},
      {8, "{ENTER}{ESC}"},
  };
  // The cells that may differ afterwards: the fields on rows 10 to 20 and the eight cells of the
  // mode indicator on row 6.
  auto isFieldCell = [](int row, int column) {
    return (row >= 10 && row <= 20 && column >= 36 && column <= 52) ||
           (row == 6 && column >= 5 && column <= 12);
  };
  for (const Path& path : paths) {
    FillScreen();
    ScreenMemory before = con.Memory();
    CardRecord card = RuthCard();
    FormContext form{ui, flags, defs, "TOPPS"};
    int field = path.field;
    backend.AddKeys(path.keys);
    EditCard(form, card, field);
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        if (isFieldCell(row, column)) continue;
        // A cell has two bytes, the character and then its attribute. Both are compared, so a
        // window that gave back the letters in wrong colours would fail. The assertion ends the
        // test at the first wrong cell, instead of reporting a whole window cell by cell.
        int offset = CellOffset(row, column);
        ASSERT_EQ(con.Memory()[offset], before[offset]) << path.keys << " " << row << "," << column;
        ASSERT_EQ(con.Memory()[offset + 1], before[offset + 1])
            << path.keys << " " << row << "," << column;
      }
    }
  }
}

TEST_F(CardFormTest, HelpWindowsStandBesideTheFieldBeingEdited) {
  struct Shown {
    int field;
    const char* keys;  // the script ends while this field waits for a key
    int row, column;
    std::string text;
  };
  const Shown cases[] = {
      {5, "", 11, 51, "Use: [+] or [-]"},
      {5, "", 12, 51, "to change value"},
      {6, "", 15, 51, "Use number keys like"},
      {7, "", 16, 51, "a desktop calculator"},
      {8, "", 15, 54, "\xb4\xfe 1st Field \xc3"},
      {8, "{RIGHT}", 15, 54, "\xb4\xfe 2nd Field \xc3"},
      {8, "", 17, 56, "MINT"},
  };
  for (const Shown& c : cases) {
    CardRecord card = RuthCard();
    FormContext form{ui, flags, defs, "TOPPS"};
    int field = c.field;
    backend.AddKeys(c.keys);
    // The exception leaves the form in the middle of its edit, so its help window is still on the
    // screen for the next check.
    EXPECT_THROW(EditCard(form, card, field), KeyScriptEnded);
    EXPECT_EQ(ScreenText(con, c.row, c.column, static_cast<int>(c.text.size())), c.text)
        << c.field << c.keys;
    // Otherwise the text of one case could still be there and satisfy the next, as fields 6 and 7
    // may show the same window.
    con.ClearScreen();
  }
}

TEST_F(CardFormTest, UserFieldRowIsMarkedWhileChosen) {
  CardRecord card = RuthCard();
  FormContext form{ui, flags, defs, "TOPPS"};
  int field = 9;
  EXPECT_THROW(EditCard(form, card, field), KeyScriptEnded);
  EXPECT_EQ(ScreenText(con, 19, 52, 1), "<");
  // 27 is 11 + 16. The chosen row has this colour, and the other rows have plain 11, as the second
  // half of the test shows.
  EXPECT_EQ(ScreenAttribute(con, 19, 52), Attribute(27, 1));
  EXPECT_EQ(ScreenAttribute(con, 19, 39), Attribute(27, 1));

  backend.AddKeys("{RIGHT}");  // on to field 10: row 19 is unmarked
  // Set again because EditCard holds field by reference and the first run was cut off by an
  // exception.
  field = 9;
  EXPECT_THROW(EditCard(form, card, field), KeyScriptEnded);
  EXPECT_EQ(ScreenAttribute(con, 19, 39), Attribute(11, 1));
  EXPECT_EQ(ScreenAttribute(con, 20, 39), Attribute(27, 1));
}

// The result is text of eight characters with the point in the sixth, or empty when nothing was
// entered or Esc was pressed.
struct MoneyCase {
  const char* keys;
  bool search;
  // Expected.
  const char* result;
  // Added to the starting field 6: 1 for the next field, -1 for the one before, 0 when the entry
  // stays where it is.
  int fieldMove;
  const char* shown;  // the field after the entry
  bool formActive;
  bool cancelled;
  int refusals;
};

// Without a typed point the last two digits are cents, so 1234 gives 12.34; a lone 7 gives .70,
// and .07 needs both digits. The fifth digit brings the point with it: 12345 shows "12345." and
// two more digits are cents. Backspace takes that point away again, so 12345, backspace and 6 is
// 123456, or 1234.56. A second point is refused. A seventh digit fills the field and moves on,
// except in a search, where the field waits and refuses an eighth.
const MoneyCase kMoneyCases[] = {
    {"12345{ENTER}", false, "12345.00", 1, "12345.", true, false, 0},
    {"1234567", false, "12345.67", 1, "12345.67", true, false, 0},
    {"1234{ENTER}", false, "   12.34", 1, "1234", true, false, 0},
    {"7{ENTER}", false, "     .70", 1, "7", true, false, 0},
    {"12.5{ENTER}", false, "   12.50", 1, "   12.5", true, false, 0},
    {"05{ENTER}", false, "     .05", 1, "05", true, false, 0},
    {"{ENTER}", false, "", 1, "", true, false, 0},
    {"{BS}", false, "", -1, "", true, false, 0},
    {"12{UP}", false, "     .12", -1, "12", true, false, 0},
    {"3{DOWN}", false, "     .30", 1, "3", true, false, 0},
    {"12.{TAB}", false, "   12.00", 0, "   12.", false, false, 0},
    {"1x{F10}", false, "     .10", 0, "1", false, false, 1},
    {"12345.{ENTER}", false, "12345.00", 1, "12345.", true, false, 1},
    {"12345{BS}6{ENTER}", false, " 1234.56", 1, "123456", true, false, 0},
    {"12345{BS}{ENTER}", false, "  123.45", 1, "12345", true, false, 0},
    {"12.{BS}{BS}3{ENTER}", false, "     .13", 1, "13", true, false, 0},
    {"9{ESC}", false, "", 0, "9", true, true, 0},
    {"12345678{ENTER}", true, "12345.67", 0, "12345.67", false, false, 1},
    {"4{ENTER}", true, "     .40", 0, "4", false, false, 0},
    {"{ENTER}", true, "", 1, "", true, false, 0},
};

TEST_F(CardFormTest, MoneyEntry) {
  for (const MoneyCase& c : kMoneyCases) {
    sound.ForgetMade();
    // A fresh set of flags, since Esc or Tab in the row before may have changed them.
    flags = EditorFlags{};
    flags.formActive = true;
    // EditMoney is given no position and works at the cursor. The eight cells are blanked first so
    // that nothing of the row before remains, and the cursor is then put back to their start.
    con.Locate(15, 40);
    con.Print(std::string(8, ' '));
    con.Locate(15, 40);
    int field = 6;
    backend.AddKeys(c.keys);
    EXPECT_EQ(EditMoney(ui, flags, field, c.search), c.result) << c.keys;
    EXPECT_EQ(field, 6 + c.fieldMove) << c.keys;
    // Trimmed on the right only, so that the blanks before a typed point count: 12.5 is shown with
    // three in front.
    EXPECT_EQ(TrimRight(ScreenText(con, 15, 40, 8)), c.shown) << c.keys;
    EXPECT_EQ(flags.formActive, c.formActive) << c.keys;
    EXPECT_EQ(flags.cancelled, c.cancelled) << c.keys;
    EXPECT_EQ(Refusals(), c.refusals) << c.keys;
    EXPECT_EQ(backend.KeysLeft(), 0u) << c.keys;
  }
}

struct QuantityCase {
  int quantity;
  const char* keys;
  bool search;
  // Expected.
  const char* result;
  int fieldMove;
  bool formActive;
  bool cancelled;
  bool finishedByF10;
  int refusals;
};

// The quantity runs in a circle from 0 to 99, so + on 99 gives 0 and - on 0 gives 99. After Esc
// the changed value is still returned, 8 for a 7 raised once; EditCard is what puts the old one
// back. In a search, Enter ends the form on 3 but moves on from 0, which stands for no condition.
const QuantityCase kQuantityCases[] = {
    {99, "+{ENTER}", false, "0", 1, true, false, false, 0},
    {9, "+{ENTER}", false, "10", 1, true, false, false, 0},
    {0, "-{DOWN}", false, "99", 1, true, false, false, 0},
    {5, "x{RIGHT}", false, "5", 1, true, false, false, 1},
    {5, "{BS}", false, "5", -1, true, false, false, 0},
    {5, "{UP}", false, "5", -1, true, false, false, 0},
    {7, "++{TAB}", false, "9", 0, false, false, false, 0},
    {7, "-{F10}", false, "6", 0, false, false, true, 0},
    {7, "+{ESC}", false, "8", 0, true, true, true, 0},
    {3, "{ENTER}", true, "3", 0, false, false, false, 0},
    {0, "{ENTER}", true, "0", 1, true, false, false, 0},
};

TEST_F(CardFormTest, ChangeQuantity) {
  for (const QuantityCase& c : kQuantityCases) {
    sound.ForgetMade();
    flags = EditorFlags{};
    flags.formActive = true;
    int field = 5;
    backend.AddKeys(c.keys);
    std::string result = ChangeQuantity(ui, flags, c.quantity, field, c.search);
    EXPECT_EQ(result, c.result) << c.keys;
    EXPECT_EQ(field, 5 + c.fieldMove) << c.keys;
    EXPECT_EQ(flags.formActive, c.formActive) << c.keys;
    EXPECT_EQ(flags.cancelled, c.cancelled) << c.keys;
    EXPECT_EQ(flags.finishedByF10, c.finishedByF10) << c.keys;
    EXPECT_EQ(Refusals(), c.refusals) << c.keys;
    // Counts the + and - characters in the script, for each press must sound once. A key name that
    // contains one, such as {ALT+E}, would be counted too, so the table has none.
    int presses = static_cast<int>(std::count_if(c.keys, c.keys + std::strlen(c.keys),
                                                 [](char k) { return k == '+' || k == '-'; }));
    EXPECT_EQ(Count({200, 0.2}), presses) << c.keys;
    // The digits end just before the cursor column 48.
    EXPECT_EQ(Trim(ScreenText(con, 14, 45, 3)), result) << c.keys;
    EXPECT_EQ(ScreenText(con, 14, 48, 1), " ") << c.keys;
  }
}

// A quantity of two digits ends where one of one digit ends, before the
// cursor column.
TEST_F(CardFormTest, QuantityOfTenStaysInItsField) {
  CardRecord card = RuthCard();
  card.quantity = 9;
  FormContext form{ui, flags, defs, "TOPPS"};
  int field = 5;
  backend.AddKeys("+{F10}");
  EditCard(form, card, field);
  EXPECT_EQ(card.quantity, 10);
  // Columns 45 to 48: the digits stand in 46 and 47, and the cursor column 48 stays blank.
  EXPECT_EQ(ScreenText(con, 14, 45, 4), " 10 ");
}

TEST_F(CardFormTest, ChangeQuantityAtAnotherPlace) {
  int field = 6;
  backend.AddKeys("{TAB}");
  ChangeQuantity(ui, flags, 12, field, false, QuantityPlace{16, 50});
  // The place gives the row and the cursor column, so with 50 the two digits stand in 48 and 49.
  EXPECT_EQ(ScreenText(con, 16, 47, 4), " 12 ");
  EXPECT_EQ(con.Cursor().column, 50);
}

}  // namespace
}  // namespace sw
