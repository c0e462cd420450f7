/*
 * Covers the search for a card, first as plain functions and then as the whole command. Matches
 * compares one card with the one field a CardSearch names, and FindMatching walks the table with
 * it, starting behind the current card and wrapping round. FindCardCommand fills the search from a
 * form typed in by scripted keys and moves the table's current card. The command tests also check
 * that the screen rows under the window come back.
 */
#include "cards/find.h"

#include <gtest/gtest.h>

#include "card_workspace_fixture.h"
#include "platform/failure.h"
#include "widgets/card_form.h"

namespace sw {
namespace {

using test::Card;
using test::CardWorkspace;

TEST(CardMatchTest, TextsContainTheCriterionInAnyCaseNumbersAreEqual) {
  CardRecord card = Card(12, "McGwire", 3, 1.5, 0.3);
  card.initial = FixedText("M.", 2);
  card.userFields[1] = FixedText("Rookie", 10);
  // A case uses either the text or the number, depending on its field; the other value is ignored.
  struct Case {
    int field;
    const char* text;  // typed into the search field
    double number;     // or the number there
    bool matches;
  } cases[] = {
      {kFormLastName, "gwi", 0, true},   {kFormLastName, "MCG", 0, true},
      {kFormLastName, "ire", 0, true},   {kFormLastName, "wirex", 0, false},
      {kFormLastName, "", 0, true},      // an empty criterion: any name that is not blank
      {kFormInitial, "m", 0, true},      {kFormUserField2, "ook", 0, true},
      {kFormUserField1, "", 0, false},   // a blank field holds nothing to match
      {kFormManufacturer, "opp", 0, true},
      {kFormNumber, "", 12, true},       {kFormNumber, "", 1, false},
      {kFormQuantity, "", 3, true},      {kFormQuantity, "", 0, false},
      {kFormLowValue, "", 0.3, true},    {kFormHighValue, "", 1.5, true},
      {kFormHighValue, "", 1.49, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + " " + c.text + " " + std::to_string(c.number));
    CardSearch search;
    search.field = c.field;
    // A reference into the search, so the switch below fills in the very record that Matches
    // reads.
    CardRecord& keys = search.keys;
    switch (c.field) {
      case kFormManufacturer: keys.manufacturer = FixedText(c.text, 12); break;
      case kFormInitial: keys.initial = FixedText(c.text, 2); break;
      // The criterion is padded to the field width, so gwi arrives with 13 blanks behind it.
      // McGwire must match all the same, which means those blanks cannot count as part of the
      // text.
      case kFormLastName: keys.lastName = FixedText(c.text, 16); break;
      case kFormNumber: keys.number = static_cast<int16_t>(c.number); break;
      case kFormQuantity: keys.quantity = static_cast<int16_t>(c.number); break;
      case kFormLowValue: keys.lowValue = c.number; break;
      case kFormHighValue: keys.highValue = c.number; break;
      // The user fields have consecutive codes, so the difference is the index: kFormUserField2
      // gives 1, the entry that holds Rookie.
      default: keys.userFields[c.field - kFormUserField1] = FixedText(c.text, 10);
    }
    EXPECT_EQ(Matches(card, search), c.matches);
  }
}

TEST(CardMatchTest, BlankSearchRecord) {
  CardRecord keys;
  EXPECT_TRUE(SearchIsBlank(keys));
  // Cut or rounded to a whole number this would be 0, so the blank test has to look at the amount
  // itself.
  keys.lowValue = 0.3;
  EXPECT_FALSE(SearchIsBlank(keys));  // a LO $ of 0.30 alone is a real search
  CardRecord named;
  named.userFields[2] = FixedText("X", 10);
  EXPECT_FALSE(SearchIsBlank(named));
}

TEST(CardMatchTest, SearchStartsAfterTheCurrentCardAndTriesItLast) {
  CardTable table;
  for (const char* name : {"Smith", "Jones", "Smithers", "Brown"})
    table.records.push_back(Card(1, name));
  CardSearch search;
  search.field = kFormLastName;
  search.keys.lastName = FixedText("smith", 16);
  // Positions count from 1. From card 1 the search tries 2 and then finds Smithers at 3; Smith
  // itself would only come last.
  EXPECT_EQ(FindMatching(table, search, 1), 3);
  EXPECT_EQ(FindMatching(table, search, 3), 1);  // wraps round
  search.keys.lastName = FixedText("jones", 16);
  EXPECT_EQ(FindMatching(table, search, 2), 2);  // the only match, tried last
  search.keys.lastName = FixedText("green", 16);
  // As positions start at 1, a result of 0 is free to mean that nothing matched.
  EXPECT_EQ(FindMatching(table, search, 2), 0);
}

struct FindCommandTest : ::testing::Test {
  // Jones gets a quantity of 0, the value that the search by quantity looks for.
  CardWorkspace w{{Card(1, "Smith"), Card(2, "Jones", 0), Card(3, "Goldsmith"), Card(4, "Brown")}};
};

TEST_F(FindCommandTest, ANameTypedWithEnterFindsTheNextCardContainingIt) {
  w.table.current = 1;
  // Both Smith and Goldsmith contain mit. Card 1 is current, so the search goes on to card 3 and
  // does not stop at Smith.
  w.Keys("{DOWN}{DOWN}mit{ENTER}");  // past the card number and the initial
  const AfterCommand after = FindCardCommand(CardContextOf(w.program));
  EXPECT_FALSE(w.program.editor.cancelled);
  EXPECT_EQ(w.table.current, 3);
  EXPECT_EQ(after, AfterCommand::kRedisplay);
  EXPECT_EQ(w.Text(3, 3, 5), std::string(5, ' '));  // rows 3 to 7 restored
  EXPECT_NE(w.t.Row(24).find("[ALT+L] = Load UDs"), std::string::npos);
}

TEST_F(FindCommandTest, TheFieldWhereTheFormEndedIsTheCriterion) {
  // A name is typed, but F10 on the quantity searches for a quantity of 0.
  w.Keys("{DOWN}{DOWN}smith{DOWN}{F10}");
  FindCardCommand(CardContextOf(w.program));
  // Had the typed name counted, the result would have been Smith or Goldsmith, card 1 or 3.
  EXPECT_EQ(w.table.current, 2);
}

TEST_F(FindCommandTest, NoMatchShowsSorryAndKeepsTheCurrentCard) {
  w.table.current = 2;
  w.Keys("{DOWN}{DOWN}zzz{ENTER}");
  EXPECT_THROW(FindCardCommand(CardContextOf(w.program)), KeyScriptEnded);  // waits in the window
  EXPECT_EQ(w.Text(4, 12, 10), "\xB4 Sorry! \xC3");
  EXPECT_EQ(w.Text(5, 14, 53), "That Card wasn't found - Press any key to continue...");
  EXPECT_EQ(w.t.Attr(5, 64), Attribute(30, 1));

  // The exception left the first command in the middle of its window, so the finished run needs a
  // workspace of its own.
  CardWorkspace again{{Card(1, "Smith"), Card(2, "Jones")}};
  again.table.current = 2;
  // The blank at the end is the key press that closes the window.
  again.Keys("{DOWN}{DOWN}zzz{ENTER} ");
  FindCardCommand(CardContextOf(again.program));
  EXPECT_EQ(again.table.current, 2);
  // A search without a match is not a cancelled one; the flag tells the two apart.
  EXPECT_FALSE(again.program.editor.cancelled);
  // Shows that the window took exactly one key and left none behind.
  EXPECT_EQ(again.t.backend.KeysLeft(), 0u);
}

TEST_F(FindCommandTest, AnAllBlankFormCountsAsCancelled) {
  w.table.current = 2;
  ScreenMemory before = w.t.con.Memory();
  w.Keys("{F10}");
  FindCardCommand(CardContextOf(w.program));
  EXPECT_TRUE(w.program.editor.cancelled);
  EXPECT_EQ(w.table.current, 2);
  // The ASSERT ends the test at the first wrong cell, where an EXPECT could report up to 5 x 80 =
  // 400 of them.
  for (int row = 3; row <= 7; ++row)
    for (int column = 1; column <= 80; ++column)
      ASSERT_EQ(w.t.con.VideoPeek(CellOffset(row, column)), before[CellOffset(row, column)]);
}

TEST(FindMixedFileTest, TheTypedManufacturerMatchesAnyCase) {
  CardRecord fleer = Card(2);
  fleer.manufacturer = FixedText("FLEER", 12);
  CardWorkspace w({Card(1), fleer, Card(3)}, /*mixed=*/true);
  // In a mixed file the form starts on the manufacturer, so no Down is needed before typing.
  w.Keys("lee{ENTER}");
  FindCardCommand(CardContextOf(w.program));
  EXPECT_EQ(w.table.current, 2);
}

}  // namespace
}  // namespace sw
