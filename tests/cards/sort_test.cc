/*
 * Covers putting the cards of a file in order by one field. SelectSortField moves a cursor over
 * the card panel and returns the chosen field, SortCards orders the table by it, and SortFile
 * joins the two with a window, tones and the changed flag. The sort keys are either upper-case
 * text or numbers, depending on the field. Sorting works on the table in memory and leaves the
 * file on disk alone.
 */
#include "cards/sort.h"

#include <gtest/gtest.h>

#include "card_workspace_fixture.h"
#include "platform/failure.h"
#include "widgets/card_form.h"

namespace sw {
namespace {

using test::Card;
using test::CardWorkspace;
using test::Numbers;

// The tones for a key that the field selection does not accept.
const std::vector<ToneEvent> kRefuse = {{400, 1}, {100, 2}};

TEST(SortCardsTest, OrdersByTheChosenField) {
  // Cards that differ only in number and price; the number shows afterwards where each one went.
  auto priced = [](int number, double high) { return Card(number, "X", 1, high); };
  // In the name case SMIT comes before smith, because the shorter text goes first once case is
  // ignored. Sorted as text, the prices would give 0.75, 10, 100, 9.5, so that case tells numeric
  // order from text order.
  struct Case {
    const char* name;
    int field;
    std::vector<CardRecord> cards;
    std::vector<int> order;  // card numbers after the sort
  } cases[] = {
      {"names without regard to case, blank first", kFormLastName,
       {Card(1, "smith"), Card(2, "Adams"), Card(3, ""), Card(4, "SMIT"), Card(5, "baker")},
       {3, 2, 5, 4, 1}},
      {"HI $ as numbers, not as text", kFormHighValue,
       {priced(1, 10), priced(2, 9.5), priced(3, 100), priced(4, 0.75)},
       {4, 2, 1, 3}},
      {"card numbers", kFormNumber, {Card(30), Card(4), Card(200), Card(0)}, {0, 4, 30, 200}},
      {"quantities", kFormQuantity,
       {Card(1, "X", 12), Card(2, "X", 3), Card(3, "X", 0)},
       {3, 2, 1}},
      {"one card", kFormLastName, {Card(7, "Only")}, {7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CardWorkspace w(c.cards);
    SortCards(CardContextOf(w.program), c.field);
    EXPECT_EQ(Numbers(w.table), c.order);
  }
}

TEST(SortCardsTest, KeysFollowTheFormFields) {
  CardRecord card = Card(12, "  Ruth  ", 3, 1.1, 2.2);
  card.userFields[2] = FixedText("mint", 10);
  // Blanks in front stay in the key and take part in the order; those at the end are cut.
  EXPECT_EQ(TextSortKey(card, kFormLastName), "  RUTH");
  EXPECT_EQ(TextSortKey(card, kFormUserField3), "MINT");
  EXPECT_EQ(TextSortKey(card, kFormManufacturer), "TOPPS");
  EXPECT_EQ(NumberSortKey(card, kFormNumber), 12);
  // Prices are compared in single precision. The nearest float to 1.1 is not the same number as
  // the double 1.1, so the expected value has to pass through float too.
  EXPECT_EQ(NumberSortKey(card, kFormHighValue), static_cast<double>(1.1f));
  EXPECT_EQ(NumberSortKey(card, kFormLowValue), static_cast<double>(2.2f));
  EXPECT_FALSE(IsTextSortField(kFormQuantity));
  EXPECT_TRUE(IsTextSortField(kFormInitial));
}

TEST(SelectSortFieldTest, MovesOverTheCardPanelPlaces) {
  // The selection starts on field 2 in a plain file and on 1 in a mixed one, and wraps within 10
  // places. In a plain file Up from 2 therefore gives 10, and Down from there gives 2 again. The
  // letters P, H and D act as Down, Up and F10, so PPD goes 2, 3, 4 and accepts.
  struct Case {
    const char* keys;
    bool mixed;
    int field;
  } cases[] = {
      {"{F10}", false, 2},                 // the manufacturer cannot be chosen
      {"{F10}", true, 1},
      {"{UP}{F10}", false, 10},            // skipping field 1
      {"{UP}{F10}", true, 10},
      {"{DOWN}{ENTER}{F10}", false, 4},
      {"{UP}{DOWN}{F10}", false, 2},       // 11 wraps to 2
      {"{UP}{DOWN}{F10}", true, 1},
      {"PPD", false, 4},                   // the codes of Down and F10
      {"{DOWN}H{F10}", false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + (c.mixed ? " mixed" : ""));
    CardWorkspace w({Card(1)}, c.mixed);
    w.Keys(c.keys);
    // The last argument skips the manufacturer, which is the same on every card unless the file is
    // mixed.
    EXPECT_EQ(SelectSortField(w.program.ui, w.program.editor, kCardSortPlaces, !w.program.selection.IsMixed()), c.field);
    EXPECT_FALSE(w.program.editor.cancelled);
    // The cursor must be hidden again once a field is chosen.
    EXPECT_FALSE(w.t.con.Cursor().visible);
  }
}

TEST(SelectSortFieldTest, BlockCursorOnTheFieldAndOtherKeysBeep) {
  CardWorkspace w({Card(1)});
  w.Keys("{DOWN}{DOWN}{DOWN}{DOWN}x");  // to LO $, then a refused key
  // The script runs out while the selection is waiting, which leaves the cursor on the field to be
  // looked at.
  EXPECT_THROW(SelectSortField(w.program.ui, w.program.editor, kCardSortPlaces, !w.program.selection.IsMixed()), KeyScriptEnded);
  EXPECT_EQ(w.t.con.CursorRow(), 15);
  EXPECT_EQ(w.t.con.CursorColumn(), 41);
  EXPECT_TRUE(w.t.con.Cursor().visible);
  // Starting at the top line of the character cell makes it a block and not an underline.
  EXPECT_EQ(w.t.con.Cursor().startLine, 0);
  EXPECT_EQ(w.t.sound.Made(), kRefuse);
}

TEST(SortFileTest, SortsByLastNameMarksChangedAndShowsCardOne) {
  CardWorkspace w({Card(1, "Cobb"), Card(2, "Aaron"), Card(3, "Bench")}, false, "");
  // Starts away from card 1, so that the check below proves the move back to it.
  w.table.current = 3;
  std::vector<std::string> rowsBefore;
  for (int row = 2; row <= 7; ++row) rowsBefore.push_back(w.t.Row(row));
  // Two steps down from field 2 reach field 4, the last name.
  w.Keys("{DOWN}{DOWN}{F10}");
  const AfterCommand after = SortFile(CardContextOf(w.program));
  // Aaron, Bench, Cobb: the numbers show the old places of the cards.
  EXPECT_EQ(Numbers(w.table), (std::vector<int>{2, 3, 1}));
  EXPECT_TRUE(w.table.changed);
  EXPECT_EQ(w.table.current, 1);
EXPECT_EQ(after, AfterCommand::kRedisplay);
  EXPECT_EQ(w.t.sound.Made(), (std::vector<ToneEvent>{
                                  {500, 1}, {900, 2}, {400, 3}, {300, 3}, {800, 3}}));
  for (int row = 2; row <= 7; ++row) EXPECT_EQ(w.t.Row(row), rowsBefore[row - 2]) << row;
  // The disk still has the old order; the changed flag is what records that the new one needs
  // saving.
  EXPECT_EQ(w.File(), test::FileOf({Card(1, "Cobb"), Card(2, "Aaron"), Card(3, "Bench")}));
}

TEST(SortFileTest, EscLeavesTheTableAndTheChangedFlag) {
  CardWorkspace w({Card(1, "Cobb"), Card(2, "Aaron")});
  w.table.current = 2;
  // The cursor is moved first, so that Esc is shown to drop a choice already under way.
  w.Keys("{DOWN}{DOWN}{ESC}");
  const AfterCommand after = SortFile(CardContextOf(w.program));
  EXPECT_TRUE(w.program.editor.cancelled);
  EXPECT_EQ(Numbers(w.table), (std::vector<int>{1, 2}));
  EXPECT_FALSE(w.table.changed);
  EXPECT_EQ(w.table.current, 2);
  // Unlike a finished sort, a cancelled one asks for no redisplay.
  EXPECT_EQ(after, AfterCommand::kStay);
}

TEST(SortFileTest, WindowTexts) {
  CardWorkspace w({Card(1)});
  EXPECT_THROW(SortFile(CardContextOf(w.program)), KeyScriptEnded);
  EXPECT_EQ(w.Text(2, 7, 8), "\xB4 SORT \xC3");
  EXPECT_EQ(w.Text(3, 9, 64),
            "Use [ENTER], [\x18], or [\x19] to select field for SORTing.  Remember:");
  EXPECT_EQ(w.Text(6, 51, 17), " [ESC] to cancel ");
}

}  // namespace
}  // namespace sw
