/*
 * Covers the printed card list, from a single line up to the options window. CardPrintLine lays
 * out one card, PrintRange sets such lines on pages with a heading and a grand total, PrintTopCard
 * adds single cards below a shared heading, and PrintOptions chooses among these by key. Expected
 * output is put together from the helpers below and compared with what the test printer received.
 * The ready prompt takes a key before anything prints, so most scripts end with a blank for it.
 */
#include "cards/print_cards.h"

#include <gtest/gtest.h>

#include "card_workspace_fixture.h"
#include "platform/failure.h"

namespace sw {
namespace {

using test::Card;
using test::CardWorkspace;

const std::string kRule = " " + std::string(78, '-');
// Five lines in all: title, blank line, rule, column names and rule. The line counts of the page
// tests build on this.
const std::string kHeading =
    "           STACKWISE - Sports Card Inventory\r\n"
    "\r\n" + kRule + "\r\n"
    " Yr.   Mfg.       Card#   *Player*         Qty.    *LO*       *HI*    HI x Qty.\r\n" +
    kRule + "\r\n";
const std::string kFormFeed = "\x0c\r\n";

std::string Page(int number) {
  return std::string(37, ' ') + "Page " + std::to_string(number) + " \r\n";
}
std::string Lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "\r\n";
  return text;
}

TEST(CardPrintLineTest, ColumnsStayInPlaceWithAndWithoutAnInitial) {
  CardRecord ruth = Card(12, "Ruth", 3, 4.5, 1.25);
  ruth.initial = "B.";
  // The last column is quantity times HI, 3 x 4.50 = 13.50. The year comes from the file name's
  // extension, and the last argument turns the dollar marks on.
  EXPECT_EQ(CardPrintLine(ruth, "TOPSBSBL.D87", true),
            " '87 TOPPS          12  B. Ruth              3  $    1.25  $    4.50  $   13.50");
  EXPECT_EQ(CardPrintLine(Card(7, "Cobb", 12, 2, 1), "TOPSBSBL.D87", false),
            " '87 TOPPS           7  Cobb                12       1.00       2.00      24.00");
  // 2 x 60000 = 120000 does not fit the last column, so dashes take the place of a cut number.
  EXPECT_EQ(CardPrintLine(Card(1, "Rare", 2, 60000, 0), "TOPSBSBL.DRR", false).substr(68),
            "   -----.--");
}

struct PrintRangeTest : ::testing::Test {
  static std::vector<CardRecord> Cards(int count) {
    std::vector<CardRecord> cards;
    for (int i = 1; i <= count; ++i) cards.push_back(Card(i, "Player", 1, 2, 1));
    return cards;
  }
  // Positions count from 1, hence the p - 1 for the vector. Only the first line of the range gets
  // dollar marks.
  static std::string CardLines(const std::vector<CardRecord>& cards, int first, int last) {
    std::string text;
    for (int p = first; p <= last; ++p)
      text += CardPrintLine(cards[static_cast<size_t>(p - 1)], "TOPSBSBL.D87", p == first) + "\r\n";
    return text;
  }
};

TEST_F(PrintRangeTest, FortyNineCardsFillOnePageAndTheTotalsStartTheNext) {
  auto cards = Cards(49);
  CardWorkspace w(cards);
  w.Keys(" ");
  PrintRange(CardContextOf(w.program), 1, 49);
  // A page has 55 lines before its page line. Page 1 holds 5 heading lines, 49 cards and a blank
  // one; page 2 holds the rule, the total and 53 blank lines, without a new heading.
  std::string expected = kHeading + CardLines(cards, 1, 49) + "\r\n" + Page(1) + kFormFeed +
                         kRule + "\r\n" +
                         " Grand Total:                               49" + std::string(24, ' ') +
                         "$   98.00\r\n" + Lines(53) + Page(2) + kFormFeed;
  EXPECT_EQ(w.t.printer.Output(), expected);
}

TEST_F(PrintRangeTest, ARangeOfFiftyPutsTheLastCardWithTheTotals) {
  auto cards = Cards(50);
  // Index 49 is the fiftieth card. With 2 copies the count becomes 49 + 2 = 51, and the value 98 +
  // 120000.
  cards[49].quantity = 2;
  cards[49].highValue = 60000;  // the grand total passes 99999.99
  CardWorkspace w(cards);
  w.Keys(" ");
  PrintRange(CardContextOf(w.program), 1, 50);
  // The last card keeps no dollar marks although it opens a page, because they go with the range
  // and not the page. Card, rule, total and 52 blank lines again make 55.
  std::string tail = Page(1) + kFormFeed + CardPrintLine(cards[49], "TOPSBSBL.D87", false) +
                     "\r\n" + kRule + "\r\n" +
                     " Grand Total:                               51" + std::string(24, ' ') +
                     "$-----.--\r\n" + Lines(52) + Page(2) + kFormFeed;
  const std::string& output = w.t.printer.Output();
  // Guards the subtraction below, which would wrap round in an unsigned type if the output were
  // too short.
  ASSERT_GE(output.size(), tail.size());
  EXPECT_EQ(output.substr(output.size() - tail.size()), tail);
}

TEST_F(PrintRangeTest, OnlyTheFirstLineOfARangeCarriesDollarMarks) {
  auto cards = Cards(5);
  CardWorkspace w(cards);
  w.Keys(" ");
  PrintRange(CardContextOf(w.program), 2, 4);
  // The 10 lines already used are 5 of heading, 3 cards, the rule and the total.
  std::string expected = kHeading + CardLines(cards, 2, 4) + kRule + "\r\n" +
                         " Grand Total:                                3" + std::string(24, ' ') +
                         "$    6.00\r\n" + Lines(55 - 10) + Page(1) + kFormFeed;
  EXPECT_EQ(w.t.printer.Output(), expected);
  // Checks the expected text itself, so that the comparison above cannot pass with the dollar
  // marks absent from both sides.
  EXPECT_NE(expected.find("  $    2.00"), std::string::npos);
}

TEST_F(PrintRangeTest, ReadyWindowAndEscape) {
  CardWorkspace w(Cards(5), false, "");
  EXPECT_THROW(PrintRange(CardContextOf(w.program), 2, 4), KeyScriptEnded);
  EXPECT_EQ(w.Text(7, 25, 31), "Ready to print Records 2 thru 4");
  EXPECT_EQ(w.t.Attr(7, 25), Attribute(1, 7));
  EXPECT_EQ(Trim(w.t.Row(24)), "Press any key when printer is ready or [ESC] to cancel...");
  EXPECT_EQ(w.t.sound.Made(), (std::vector<ToneEvent>{{500, 2}, {900, 3}}));

  CardWorkspace esc(Cards(5));
  // Saves the rows under the window, so that the ones after Esc can be compared with them.
  std::vector<std::string> rowsBefore;
  for (int row = 6; row <= 9; ++row) rowsBefore.push_back(esc.t.Row(row));
  esc.Keys("{ESC}");
  PrintRange(CardContextOf(esc.program), 2, 4);
  EXPECT_EQ(esc.t.printer.Output(), "");
  for (int row = 6; row <= 9; ++row) EXPECT_EQ(esc.t.Row(row), rowsBefore[row - 6]) << row;
}

TEST_F(PrintRangeTest, EscWhilePrintingStopsBeforeTheNextCard) {
  CardWorkspace w(Cards(5));
  w.Keys(" ");
  // These keys wait in the type-ahead while the blank from the script answers the ready prompt.
  // The x neither stops the list nor hides the Esc behind it.
  w.t.backend.AddTypeAhead("x{ESC}");  // pressed while the list prints
  PrintRange(CardContextOf(w.program), 1, 5);
  // After the Esc there is no total, page line or form feed either.
  EXPECT_EQ(w.t.printer.Output(), kHeading + CardLines(Cards(5), 1, 1));
}

TEST(PrintTopCardTest, TheHeadingComesOncePerFile) {
  CardWorkspace w({Card(1), Card(2)});
  // The caller keeps this name between calls; it tells PrintTopCard which file the last heading
  // was printed for.
  std::string lastHeading;
  w.Keys(" " " ");
  PrintTopCard(CardContextOf(w.program), lastHeading, 1);
  PrintTopCard(CardContextOf(w.program), lastHeading, 2);
  // Each card printed this way is a range of its own, so both lines carry dollar marks.
  std::string line1 = CardPrintLine(Card(1), test::kCardFileName, true) + "\r\n";
  std::string line2 = CardPrintLine(Card(2), test::kCardFileName, true) + "\r\n";
  EXPECT_EQ(w.t.printer.Output(), kHeading + line1 + line2);
  EXPECT_EQ(lastHeading, test::kCardFileName);

  w.t.printer.Clear();
  // Another file's name makes the heading come again for the next card.
  lastHeading = "OTHRBSBL.D90";
  w.Keys(" " "{ESC}");
  PrintTopCard(CardContextOf(w.program), lastHeading, 1);
  PrintTopCard(CardContextOf(w.program), lastHeading, 1);  // Esc at the ready prompt prints nothing
  EXPECT_EQ(w.t.printer.Output(), kHeading + line1);
}

struct PrintOptionsTest : ::testing::Test {
  CardWorkspace w{{Card(1), Card(2), Card(3)}};
  std::string lastHeading;
  // The card lines of the output, without heading, page lines and totals.
  std::vector<int> PrintedNumbers() const {
    std::vector<int> numbers;
    const std::string& out = w.t.printer.Output();
    // Finds each card by its year mark and reads the three characters 19 places further on, where
    // the card number ends: for card 12 they are a blank and 12, and stoi skips the blank.
    // Searching from at + 1 keeps the loop from finding the same card again.
    for (size_t at = out.find(" '87"); at != std::string::npos; at = out.find(" '87", at + 1))
      numbers.push_back(std::stoi(out.substr(at + 19, 3)));
    return numbers;
  }
};

TEST_F(PrintOptionsTest, WindowTexts) {
  EXPECT_THROW(PrintOptions(CardContextOf(w.program), lastHeading), KeyScriptEnded);
  EXPECT_EQ(w.Text(4, 17, 29), "\xB4 PRINT Options (this file) \xC3");
  EXPECT_EQ(w.Text(5, 19, 43), "T)opCard     R)ange of Cards     A)ll Cards");
  EXPECT_EQ(w.t.Attr(5, 20), Attribute(0, 4));
  EXPECT_EQ(w.t.Attr(5, 21), Attribute(14, 4));
  EXPECT_EQ(w.Text(6, 46, 17), " [ESC] to cancel ");
}

TEST_F(PrintOptionsTest, RangeEntryRefusesAStartAtTheCountAndALastAtTheStart) {
  // The count is 3, so 3 is refused as a start. The x beeps, the 1 is rubbed out and 2 is taken.
  // As the last card, 2 is refused for being the start and 4 for passing the count, and 3 is
  // taken. The blank answers the ready prompt.
  w.Keys("r" "3{ENTER}" "x1{BS}2{ENTER}" "2{ENTER}" "4{ENTER}" "3{ENTER}" " ");
  PrintOptions(CardContextOf(w.program), lastHeading);
  EXPECT_EQ(PrintedNumbers(), (std::vector<int>{2, 3}));
  // The refused numbers add no tones of their own.
  EXPECT_EQ(w.t.sound.Made(), (std::vector<ToneEvent>{{400, 1}, {100, 2}}));  // the "x"
  EXPECT_EQ(w.t.backend.KeysLeft(), 0u);
}

TEST_F(PrintOptionsTest, TopCardAllAndEsc) {
  // The top card is the current one, so T has to print card 2 and not the first of the file.
  w.table.current = 2;
  w.Keys("zT ");  // other keys are ignored
  PrintOptions(CardContextOf(w.program), lastHeading);
  EXPECT_EQ(PrintedNumbers(), (std::vector<int>{2}));

  // The printer keeps adding to its output, so it is emptied before each choice.
  w.t.printer.Clear();
  w.Keys("A ");
  PrintOptions(CardContextOf(w.program), lastHeading);
  EXPECT_EQ(PrintedNumbers(), (std::vector<int>{1, 2, 3}));

  w.t.printer.Clear();
  // After Esc the whole screen is compared, not just the rows of the window.
  ScreenMemory before = w.t.con.Memory();
  w.Keys("{ESC}");
  PrintOptions(CardContextOf(w.program), lastHeading);
  EXPECT_EQ(w.t.printer.Output(), "");
  EXPECT_EQ(w.t.con.Memory(), before);
}

TEST(PrintOptionsOneCardTest, RangeAndAllPrintTheTopCard) {
  for (const char* key : {"R", "A"}) {
    CardWorkspace w({Card(1)});
    std::string lastHeading;
    // No numbers are queued: with a single card R does not ask for a range, and neither choice
    // prints a total.
    w.Keys(std::string(key) + " ");
    PrintOptions(CardContextOf(w.program), lastHeading);
    EXPECT_EQ(w.t.printer.Output(),
              kHeading + CardPrintLine(Card(1), test::kCardFileName, true) + "\r\n");
  }
}

}  // namespace
}  // namespace sw
