/*
 * Checks the text and colours of the workspace screen by drawing it for a test program and reading
 * cells back by row and column. The parameterised test draws the menu, card panel and help line
 * once for each kind of display; the others use the default one. What is drawn depends on the
 * program's state: the selection decides the title, year, label highlight and help line, while the
 * card records supply the fields that ShowCard fills and ClearCard blanks.
 */
#include "workspace/workspace_screen.h"
#include "cards/card_screen.h"

#include <gtest/gtest.h>

#include "text/convert.h"
#include "test_program.h"

namespace sw {
namespace {

using test::ExpectShown;
using test::TestProgram;

// Exactly 78 characters, the length read from column 2 of row 24, so a longer or shorter text
// needs that number changed too.
const std::string kCardHelp =
    "[ALT+L] = Load UDs     [ALT+C] = Create Report     [ALT+P] = Print/View Report";

void SelectTopps(Program& p) {
  p.selection.cardType = "baseball";
  p.selection.manufacturer = FixedText("TOPPS", 12);
  p.selection.year = "1987";
  p.selection.fileName = "TOPSBSBL.D87";
}

// The colours one display gives the fixed parts of the screen.
struct Look {
  bool monochrome;
  uint8_t bracket, letter, itemText;     // command menu
  uint8_t infoLabel, infoTotal;          // File Info panel
  uint8_t hintWord, hintKey, hintBracket;  // key hint box
  uint8_t label, highlight;              // card panel
};

class WorkspaceFixedScreen : public ::testing::TestWithParam<Look> {};

TEST_P(WorkspaceFixedScreen, MenuPanelsAndLabelsInTheirPlacesAndColours) {
  const Look& look = GetParam();
  TestProgram t("", look.monochrome);
  SelectTopps(t.program);
  DrawMenu(ViewOf(t.program));
  DrawCardPanel(ViewOf(t.program));
  DrawHelpLine(ViewOf(t.program));

  ExpectShown(t, {{8, 3, "\xDA"},
                  {9, 5, "[A]DD Card(s)"},
                  {15, 5, "[N]AME or EDIT"},
                  {16, 4, " User-Definables"},
                  {19, 5, "[+] = Increase"},
                  {21, 5, "[Q]UIT to DOS"}});
  // The item starts at column 5, so column 5 is the bracket, 6 the Q and 8 the U: one cell for
  // each of the menu's three colours.
  EXPECT_EQ(t.Attr(21, 5), look.bracket);
  EXPECT_EQ(t.Attr(21, 6), look.letter);
  EXPECT_EQ(t.Attr(21, 8), look.itemText);

  ExpectShown(t, {{8, 60, "\xB4\xFE> FILE Info <\xFE\xC3"},
                  {10, 61, "   YEAR:"},
                  {12, 61, "  Total:"},
                  {13, 61, " TOTAL $"}});
  EXPECT_EQ(t.Attr(10, 64), look.infoLabel);
  EXPECT_EQ(t.Attr(13, 62), look.infoTotal);

  ExpectShown(t, {{18, 61, "Flip thru cards"},
                  {19, 61, "with: [\x18], [\x19],"},
                  {20, 61, "[PgUp], [PgDn],"},
                  {21, 61, "[Home], & [End]"}});
  EXPECT_EQ(t.Attr(21, 61), look.hintBracket);
  EXPECT_EQ(t.Attr(21, 62), look.hintKey);
  // Column 67 is the comma after [Home], which takes the colour of the words and not that of the
  // brackets.
  EXPECT_EQ(t.Attr(21, 67), look.hintWord);

  EXPECT_EQ(t.Text(10, 27, 13), "Manufacturer:");
  // With a manufacturer selected the word is highlighted, but the colon at column 39 keeps the
  // plain label colour.
  EXPECT_EQ(t.Attr(10, 27), look.highlight);
  EXPECT_EQ(t.Attr(10, 39), look.label);
  ExpectShown(t, {{11, 27, " Card #:     <<<<<<<<<<<<<"},
                  {14, 27, "    >>>> Quantity:    <<<<"},
                  {16, 27, "      >> HI $         <<<<"},
                  {20, 27, "            :            <"}});
  EXPECT_EQ(t.Attr(14, 36), look.label);

  EXPECT_EQ(t.Text(24, 2, 78), kCardHelp);
}

// The values go to Look's fields by position, and all but the first are uint8_t, so two swapped
// colours would still compile. The name returned at the end becomes part of the test's name and
// must be unique, so a third Look needs a name of its own.
INSTANTIATE_TEST_SUITE_P(
    Displays, WorkspaceFixedScreen,
    ::testing::Values(Look{false, Attribute(0, 4), Attribute(15, 4), Attribute(14, 4),
                           Attribute(15, 1), Attribute(14, 1), Attribute(14, 5),
                           Attribute(15, 5), Attribute(0, 5), Attribute(11, 1),
                           Attribute(14, 1)},
                      Look{true, Attribute(7, 0), Attribute(15, 0), Attribute(14, 0),
                           Attribute(15, 0), Attribute(14, 0), Attribute(14, 0),
                           Attribute(15, 0), Attribute(7, 0), Attribute(7, 0),
                           Attribute(15, 0)}),
    [](const auto& info) { return info.param.monochrome ? "Monochrome" : "Colour"; });

TEST(WorkspaceScreenTest, MixedFileShowsTheManufacturerLabelPlain) {
  TestProgram t;
  t.program.selection.manufacturer = "";
  DrawCardPanel(ViewOf(t.program));
  EXPECT_EQ(t.Text(10, 27, 14), "Manufacturer: ");
  EXPECT_EQ(t.Attr(10, 27), Attribute(11, 1));
}

// A card of edge cases: number 0, an empty second user field, and a high value of 123456, which
// takes nine characters with its decimals where the field has eight and so shows as dashes.
CardRecord OddCard() {
  CardRecord card;
  card.manufacturer = FixedText("FLEER", 12);
  card.number = 0;
  card.initial = "B.";
  card.lastName = FixedText("Bonds", 16);
  card.quantity = 7;
  card.lowValue = 1.5;
  card.highValue = 123456;
  card.userFields = {FixedText("Mint", 10), FixedText("", 10), FixedText("RC", 10)};
  return card;
}

TEST(WorkspaceScreenTest, ShowCardPutsEveryFieldInItsPicture) {
  TestProgram t;
  // Two empty cards in front make the odd one the third, so a lookup at a wrong position would not
  // show its fields.
  t.program.cards.records = {CardRecord{}, CardRecord{}, OddCard()};
  DrawCardPanel(ViewOf(t.program));
  ShowCard(CardContextOf(t.program), 3, 3);
  ExpectShown(t, {{10, 41, "FLEER       "},
                  {11, 36, "  0"},
                  {12, 36, "B."},
                  {13, 36, "Bonds           "},
                  {14, 46, " 7"},
                  {15, 40, "    1.50"},
                  {16, 40, "-----.--"}});
  EXPECT_EQ(t.Text(16, 48, 5), " <<<<");  // the label beyond is untouched
  EXPECT_EQ(t.Text(18, 41, 10), "Mint      ");
  EXPECT_EQ(t.Text(20, 41, 10), "RC        ");
  EXPECT_EQ(t.Attr(14, 47), Attribute(14, 1));
  EXPECT_EQ(t.Text(11, 69, 5), " 3   ");
  EXPECT_EQ(t.Text(12, 69, 5), " 3   ");
  EXPECT_EQ(t.Attr(11, 70), Attribute(15, 1));
}

TEST(WorkspaceScreenTest, ClearCardKeepsTheManufacturerOfAOneManufacturerFile) {
  for (std::string manufacturer : {"", "TOPPS"}) {
    SCOPED_TRACE("manufacturer '" + manufacturer + "'");
    TestProgram t;
    // The card says FLEER even when the file is TOPPS, so the name still there after ClearCard is
    // the one ShowCard drew, not one drawn again from the selection.
    t.program.selection.manufacturer = manufacturer;
    t.program.cards.records = {OddCard()};
    ShowCard(CardContextOf(t.program), 1, 1);
    ClearCard(CardContextOf(t.program));
    EXPECT_EQ(t.Text(10, 41, 12), manufacturer.empty() ? std::string(12, ' ') : "FLEER       ");
    EXPECT_EQ(t.Text(11, 36, 3), "   ");
    EXPECT_EQ(t.Text(13, 36, 16), std::string(16, ' '));
    EXPECT_EQ(t.Text(16, 40, 8), std::string(8, ' '));
    EXPECT_EQ(t.Text(20, 41, 10), std::string(10, ' '));
    EXPECT_EQ(t.Text(11, 69, 5), " 0   ");
    EXPECT_EQ(t.Text(12, 69, 5), " 0   ");
  }
}

TEST(WorkspaceScreenTest, FileTitleAndYear) {
  TestProgram t;
  SelectTopps(t.program);
  ShowFileTitle(ViewOf(t.program));
  EXPECT_EQ(t.Text(9, 63, 12), "\x04 BASEBALL \x04");
  EXPECT_EQ(t.Attr(9, 63), Attribute(14, 1));
  EXPECT_EQ(t.Text(10, 70, 6), "1987  ");

  // Drawn over 1987 on the same screen, so the blanks after n/a also prove that the old 7 is gone.
  t.program.selection.year = "SETs";
  ShowFileTitle(ViewOf(t.program));
  EXPECT_EQ(t.Text(10, 70, 6), "n/a   ");
}

TEST(WorkspaceScreenTest, HelpLineOfASetFile) {
  TestProgram t;
  t.program.selection.isSetFile = true;
  DrawHelpLine(ViewOf(t.program));
  // Trim drops the padding, so the wording is checked but not its column. The entry for loading
  // UDs is absent for a set file.
  EXPECT_EQ(Trim(t.Row(24)), "[ALT+C] = Create Report      [ALT+P] = Print/View Report");
  EXPECT_EQ(t.Attr(24, 40), Attribute(14, 3));
}

}  // namespace
}  // namespace sw
