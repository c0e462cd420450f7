/*
 * Covers changing one price on all matching cards at once. The command asks for the old amount in
 * a first form and the new one in a second, hands both to ReplaceMatchingPrices, then reports the
 * number of changed cards or that there were none. The tests follow the prices, the changed flag,
 * the current card and the total on the screen. Scripts that stop early leave a form or window
 * open so that its text can be checked.
 */
#include "cards/mass_edit.h"

#include <gtest/gtest.h>

#include "card_workspace_fixture.h"
#include "platform/failure.h"
#include "widgets/card_form.h"

namespace sw {
namespace {

using test::Card;
using test::CardWorkspace;

std::vector<double> Highs(const CardTable& table) {
  std::vector<double> amounts;
  for (const auto& card : table.records) amounts.push_back(card.highValue);
  return amounts;
}

TEST(ReplaceMatchingPricesTest, ChangesEveryMatchInTheField) {
  CardTable table;
  for (double high : {1.0, 2.0, 1.0, 0.0}) table.records.push_back(Card(1, "X", 1, high, 0));
  // Returns the number of changed cards: the two at 1 become 1.5, while 2 and 0 stay.
  EXPECT_EQ(ReplaceMatchingPrices(table, kFormHighValue, 1, 1.5, 2), 2);
  EXPECT_EQ(Highs(table), (std::vector<double>{1.5, 2, 1.5, 0}));
  EXPECT_EQ(ReplaceMatchingPrices(table, kFormHighValue, 0, 3, 4), 1);  // 0 matches 0
  // All four cards were made with a LO price of 0, and the HI changes above did not touch it.
  EXPECT_EQ(ReplaceMatchingPrices(table, kFormLowValue, 0, 0.25, 1), 4);
  EXPECT_EQ(table.At(2).lowValue, 0.25);
  EXPECT_EQ(ReplaceMatchingPrices(table, kFormLowValue, 9, 1, 1), 0);
}

struct MassEditTest : ::testing::Test {
  // The total starts at 2 x 1 + 1 x 2 + 3 x 1 = 7.
  CardWorkspace w{{Card(1, "A", 2, 1), Card(2, "B", 1, 2), Card(3, "C", 3, 1)}};
};

TEST_F(MassEditTest, HighPriceChangeRecomputesTheTotal) {
  w.table.current = 2;
  // Amounts are typed without a point, so 100 means 1.00 and 150 means 1.50. Down moves from LO to
  // HI, and the last blank closes the success window.
  w.Keys("{DOWN}100{ENTER}" "150{ENTER}" " ");
  const AfterCommand after = MassEditCommand(CardContextOf(w.program));
  EXPECT_EQ(Highs(w.table), (std::vector<double>{1.5, 2, 1.5}));
  EXPECT_TRUE(w.table.changed);
  EXPECT_EQ(w.table.current, 2);
EXPECT_EQ(after, AfterCommand::kRedisplay);
  EXPECT_DOUBLE_EQ(w.table.totalValue, 2 * 1.5 + 2 + 3 * 1.5);
  // The total is now 3 + 2 + 4.5 = 9.50. The trailing blanks belong to the check, as the field is
  // eight characters wide.
  EXPECT_EQ(w.Text(13, 69, 8), "9.50    ");
  EXPECT_EQ(w.t.backend.KeysLeft(), 0u);
}

TEST_F(MassEditTest, WindowsOfTheTwoFormsAndTheSuccess) {
  w.Keys("{DOWN}100{ENTER}");
  EXPECT_THROW(MassEditCommand(CardContextOf(w.program)), KeyScriptEnded);  // in the second form
  EXPECT_EQ(w.Text(3, 4, 15), "\xB4 Mass EDIT $ \xC3");
  EXPECT_EQ(w.Text(4, 6, 70),
            "Now type the NEW amount to place in the HI $ field of matching Cards. ");
  EXPECT_EQ(w.Text(6, 51, 17), " [ESC] to cancel ");
  EXPECT_EQ(w.Text(16, 40, 8), std::string(8, ' '));  // a blank form again

  // Only one card has a HI of 1.00 here, which brings out the singular wording.
  CardWorkspace one{{Card(1, "A", 2, 1), Card(2, "B", 1, 2)}};
  one.Keys("{DOWN}100{ENTER}" "150{ENTER}");
  EXPECT_THROW(MassEditCommand(CardContextOf(one.program)), KeyScriptEnded);  // waits in SUCCESS!
  EXPECT_EQ(one.Text(4, 12, 12), "\xB4 SUCCESS! \xC3");
  std::string text = "1 Card was changed - Press any key to continue...";
  // The text is centred in 58 columns: its 49 characters leave 9, half of that is 4, so it starts
  // in column 11 + 4 + 1 = 16.
  EXPECT_EQ(one.Text(5, 11 + (58 - static_cast<int>(text.size())) / 2 + 1,
                     static_cast<int>(text.size())),
            text);
}

TEST_F(MassEditTest, LowPriceChangeLeavesTheTotal) {
  // Without a Down the amount goes into LO, and F10 ends the second form just as Enter does.
  w.Keys("100{ENTER}" "75{F10}" " ");
  MassEditCommand(CardContextOf(w.program));
  EXPECT_EQ(w.table.At(3).lowValue, 0.75);
  // The total rests on HI x quantity alone, so it stays at 7 although the LO prices changed.
  EXPECT_DOUBLE_EQ(w.table.totalValue, 2 + 2 + 3);
  EXPECT_EQ(w.Text(13, 69, 8), "7.00    ");
  EXPECT_TRUE(w.table.changed);
}

TEST_F(MassEditTest, SwitchingToHiInTheSecondFormMatchesTheFirstFormsHi) {
  // LO 1.00 typed first; the new amount goes to HI, matched against HI 0.
  w.Keys("100{ENTER}" "{DOWN}500{ENTER}" " ");
  MassEditCommand(CardContextOf(w.program));
  // No card has a HI of 0, so nothing matches, even though the 1.00 typed into LO would have.
  EXPECT_EQ(Highs(w.table), (std::vector<double>{1, 2, 1}));
  EXPECT_FALSE(w.table.changed);
}

TEST_F(MassEditTest, NoMatchSaysSorryAndChangesNothing) {
  w.Keys("{DOWN}999{ENTER}" "150{ENTER}");
  EXPECT_THROW(MassEditCommand(CardContextOf(w.program)), KeyScriptEnded);
  EXPECT_EQ(w.Text(4, 12, 10), "\xB4 Sorry! \xC3");
  EXPECT_EQ(w.Text(5, 14, 52), "There were no matches - Press any key to continue...");
  EXPECT_EQ(Highs(w.table), (std::vector<double>{1, 2, 1}));
  EXPECT_FALSE(w.table.changed);
}

TEST_F(MassEditTest, EscInEitherFormCancels) {
  for (const char* keys : {"{ESC}", "{DOWN}100{ENTER}{ESC}"}) {
    SCOPED_TRACE(keys);
    // Both cards have a HI of 1, so an edit that slipped through would show on each.
    CardWorkspace v{{Card(1, "A", 2, 1), Card(2, "B", 1, 1)}};
    v.table.current = 2;
    v.Keys(keys);
    MassEditCommand(CardContextOf(v.program));
    EXPECT_TRUE(v.program.editor.cancelled);
    EXPECT_EQ(Highs(v.table), (std::vector<double>{1, 1}));
    EXPECT_FALSE(v.table.changed);
    EXPECT_EQ(v.table.current, 2);
  }
}

}  // namespace
}  // namespace sw
