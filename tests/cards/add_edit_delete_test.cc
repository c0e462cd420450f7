/*
 * Drives adding, editing and deleting cards through typed keys and compares the table in memory,
 * the card file and the screen. CardWorkspace opens a small file with card 1 shown, the test
 * queues keys and calls a command, and a script that ends inside a form throws KeyScriptEnded,
 * which leaves the form on the screen to be examined. The tests keep two moments apart: a typed
 * card is normally written to the file at once, while a new order or a deletion stays in memory,
 * marked by the table's changed flag, until SaveCardFile runs.
 */
#include "cards/add_edit_delete.h"

#include <gtest/gtest.h>

#include "app/main_flow.h"
#include "card_workspace_fixture.h"
#include "cards/dispatcher.h"
#include "platform/failure.h"
#include "data/collection_limits.h"

namespace sw {
namespace {

using test::Card;
using test::CardWorkspace;
using test::FileOf;
using test::Numbers;

// The tones of a refused key. They sound even under /S, which CardWorkspace passes unless told
// otherwise.
const std::vector<ToneEvent> kRefuse = {{400, 1}, {100, 2}};

TEST(AddCardsTest, TabTabF10AddsThreeCardsWritesEachAtOnceAndIndexesOnce) {
  CardWorkspace w({Card(5), Card(9)});
  std::vector<std::string> rowsBefore;
  for (int row = 2; row <= 7; ++row) rowsBefore.push_back(w.t.Row(row));
  // Card 7 gets a quantity of 2 and a HI $ of 2.50; 3 and 8 only numbers.
  w.Keys("7{ENTER}{ENTER}{ENTER}++{ENTER}{ENTER}250{TAB}" "3{TAB}" "8{F10}");
  // Three Enters lead from the number to the quantity and two more to HI $. Tab keeps the card and
  // starts another, while F10 keeps it and ends the adding.
  const AfterCommand after = AddCards(CardContextOf(w.program));

  EXPECT_EQ(Numbers(w.table), (std::vector<int>{3, 5, 7, 8, 9}));
  EXPECT_TRUE(w.table.changed);  // the new order reaches the file at the save
  EXPECT_EQ(w.table.current, 1);
  EXPECT_EQ(after, AfterCommand::kRedisplay);
  // Cards 5 and 9 are worth 2 each and card 7 adds 2 * 2.50. Cards 3 and 8 have no quantity, so
  // the total is 9.
  EXPECT_DOUBLE_EQ(w.table.totalValue, 2 + 2 + 2 * 2.5);
  EXPECT_EQ(w.Text(13, 69, 8), "9.00    ");

  // Written in the order typed, as the cards were kept.
  CardRecord seven = Card(7, "", 2, 2.5, 0);
  EXPECT_EQ(w.File(), FileOf({Card(5), Card(9), seven, Card(3, "", 0, 0, 0), Card(8, "", 0, 0, 0)}));
  // At counts from 1, so the third of 3, 5, 7, 8, 9 is card 7.
  EXPECT_EQ(w.table.At(3), seven);
  for (int row = 2; row <= 7; ++row) EXPECT_EQ(w.t.Row(row), rowsBefore[row - 2]) << row;
  EXPECT_NE(w.t.Row(24).find("[ALT+L] = Load UDs"), std::string::npos);
}

TEST(AddCardsTest, EscDropsTheCardBeingTypedAndSkipsIndexing) {
  CardWorkspace w({Card(5), Card(9)});
  w.Keys("7{TAB}" "3{ESC}");
  AddCards(CardContextOf(w.program));
  EXPECT_EQ(Numbers(w.table), (std::vector<int>{5, 9, 7}));  // 7 waits for the next indexing
  EXPECT_FALSE(w.table.changed);
  // Three cards are in the table, so one past the end is 4.
  EXPECT_EQ(w.table.current, 4);  // past the end: the workspace shows card 1
  EXPECT_EQ(w.File(), FileOf({Card(5), Card(9), Card(7, "", 0, 0, 0)}));
}

TEST(AddCardsTest, EscOnTheFirstCardChangesNothingAndRestoresTheScreen) {
  CardWorkspace w({Card(5), Card(9)});
  w.Keys("12");
  // The exception skips the form's clean-up, so its window can still be read below.
  EXPECT_THROW(AddCards(CardContextOf(w.program)), KeyScriptEnded);  // stop inside the form
  EXPECT_EQ(w.Text(2, 5, 7), "\xB4 ADD \xC3");
  // The bytes in brackets are the arrows of code page 437: down, up, left and right.
  std::string help = "Type details in each desired field.  Use [\x19], [\x18], [\x1B], [\x1A], [Home],";
  EXPECT_EQ(w.Text(3, 7, static_cast<int>(help.size())), help);
  EXPECT_EQ(w.Text(6, 59, 17), " [ESC] to cancel ");
  EXPECT_EQ(w.t.Attr(6, 59), Attribute(7, 4));
  // Column 61 is the E of [ESC], which is brighter than the blank at column 59.
  EXPECT_EQ(w.t.Attr(6, 61), Attribute(15, 4));
  EXPECT_EQ(w.Text(11, 69, 3), " 0 ");  // Record and Total show 0 while adding
  EXPECT_EQ(w.Text(12, 69, 3), " 0 ");

  // A fresh workspace is needed, since the first one was left in the middle of its form.
  CardWorkspace again({Card(5), Card(9)});
  std::vector<std::string> rowsBefore;
  for (int row = 2; row <= 7; ++row) rowsBefore.push_back(again.t.Row(row));
  again.Keys("12{ESC}");
  AddCards(CardContextOf(again.program));
  EXPECT_EQ(again.table.Count(), 2);
  EXPECT_EQ(again.table.current, 3);
  EXPECT_DOUBLE_EQ(again.table.totalValue, 4);
  EXPECT_FALSE(again.table.changed);
  EXPECT_EQ(again.File(), FileOf({Card(5), Card(9)}));
  for (int row = 2; row <= 7; ++row) EXPECT_EQ(again.t.Row(row), rowsBefore[row - 2]) << row;
}

TEST(AddCardsTest, AFileOf49CardsTakesOneMore) {
  std::vector<CardRecord> cards;
  // The numbers are 2, 4, 6 and so on to 98, so a new card 7 sorts into fourth place.
  for (int i = 1; i <= 49; ++i) cards.push_back(Card(i * 2));
  CardWorkspace w(cards);
  w.Keys("7{TAB}");  // Tab would start another card, but the table is full
  AddCards(CardContextOf(w.program));
  // Had Tab opened another form, the script would have run out and thrown instead of returning
  // here.
  EXPECT_EQ(w.table.Count(), kCardCapacity);
  EXPECT_EQ(w.t.backend.KeysLeft(), 0u);
  EXPECT_EQ(w.table.At(4).number, 7);
  EXPECT_TRUE(w.table.changed);
}

TEST(AddCardsTest, UnderModernLimitsAFileOf50TakesMore) {
  std::vector<CardRecord> cards;
  for (int i = 1; i <= 50; ++i) cards.push_back(Card(i * 2));
  CardWorkspace w(cards);
  w.program.limits = CollectionLimits::Modern(2026);
  // The fixture opened the file without limits, so it is opened again for the modern ones to reach
  // the table.
  OpenCardFile(w.program.ui, w.t.disk, w.table, test::kCardFileName, w.program.limits);
  w.Keys("7{TAB}9{F10}");
  AddCards(CardContextOf(w.program));
  EXPECT_EQ(w.table.Count(), 52);
  EXPECT_EQ(w.t.backend.KeysLeft(), 0u);
}

TEST(AddCardsTest, AnEmptyFileGoesStraightIntoAddingAndBackAfterEscAndN) {
  CardWorkspace w({});
  w.Keys("{ESC}N" "4{F10}");  // staying in the file brings the form back; then one card
  // After card 4 is added the loop waits for a further command, and the script has none left.
  EXPECT_THROW(WorkspaceLoop(w.program), KeyScriptEnded);
  ASSERT_EQ(w.table.Count(), 1);
  EXPECT_EQ(w.table.At(1).number, 4);
  // The manufacturer was never typed; it comes from the selection.
  EXPECT_EQ(w.table.At(1).manufacturer, FixedText("TOPPS", 12));
  EXPECT_EQ(w.File(), FileOf({Card(4, "", 0, 0, 0)}));
  EXPECT_EQ(w.Text(11, 36, 3), "  4");
}

// The checklist of the fixture's card file, TOPSBSBL.D87.
constexpr const char* kChecklist =
    "card_number,first_initial,last_name,Condition,Position\r\n"
    "166,P.,O'Neill,,OF\r\n"
    "67,,Ryan,Mint,\r\n";

TEST(AddCardsTest, TheChecklistNamesTheCardAsTheCursorLeavesTheNumber) {
  CardWorkspace w({Card(5)});
  w.t.dir.Write("TOPSBSBL.C87", kChecklist);
  w.Keys("166");  // a full number moves on by itself
  EXPECT_THROW(AddCards(CardContextOf(w.program)), KeyScriptEnded);  // stop on the initial
  EXPECT_EQ(w.Text(11, 36, 3), "166");
  EXPECT_EQ(w.Text(12, 36, 2), "P.");
  EXPECT_EQ(w.Text(13, 36, 16), FixedText("O'Neill", 16));
  // The checklist has nothing under Condition for card 166, so that field stays blank while
  // Position gets OF.
  EXPECT_EQ(w.Text(18, 41, 10), FixedText("", 10));
  EXPECT_EQ(w.Text(19, 41, 10), FixedText("OF", 10));

  // F10 right after the number adds the named card.
  CardWorkspace named({Card(5)});
  named.t.dir.Write("TOPSBSBL.C87", kChecklist);
  // 67 leaves room for a third digit, so the cursor has not moved on and F10 itself must bring the
  // lookup.
  named.Keys("67{F10}");
  AddCards(CardContextOf(named.program));
  CardRecord ryan = Card("TOPPS", 67, "", "Ryan", 0, 0, 0, {"Mint", "", ""});
  EXPECT_EQ(named.table.At(2), ryan);
  EXPECT_EQ(named.File(), FileOf({Card(5), ryan}));
}

TEST(AddCardsTest, NamesFromTheChecklistAreFieldsTheUserMayOverwrite) {
  CardWorkspace w({Card(5)});
  w.t.dir.Write("TOPSBSBL.C87", kChecklist);
  // A name typed before the number stays; the empty initial and position
  // are filled, and the initial is then typed over.
  w.Keys("{ENTER}{ENTER}Smith{UP}{UP}" "166{BS}{BS}J{F10}");
  // Two Enters lead to the name and two Ups back to the number. The full 166 then moves on to the
  // initial, where two backspaces erase the "P." just filled in.
  AddCards(CardContextOf(w.program));
  const CardRecord& card = w.table.At(2);
  EXPECT_EQ(card.number, 166);
  EXPECT_EQ(card.initial, "J ");
  EXPECT_EQ(card.lastName, FixedText("Smith", 16));
  EXPECT_EQ(card.userFields[1], FixedText("OF", 10));

  // A number the checklist lacks is typed as in any file.
  CardWorkspace other({Card(5)});
  other.t.dir.Write("TOPSBSBL.C87", kChecklist);
  other.Keys("168{F10}");
  AddCards(CardContextOf(other.program));
  EXPECT_EQ(other.table.At(2), Card(168, "", 0, 0, 0));
}

TEST(AddCardsTest, InAMixedFileTheCardsManufacturerChoosesTheChecklist) {
  // With true the file is mixed and its selection names no manufacturer, so the form asks for one
  // before the number.
  CardWorkspace w({Card(5)}, true);
  w.t.dir.Write("TOPSBSBL.C87", kChecklist);
  w.Keys("{ENTER}" "166{F10}");  // the manufacturer list starts on TOPPS
  AddCards(CardContextOf(w.program));
  EXPECT_EQ(w.table.At(2).lastName, FixedText("O'Neill", 16));
}

TEST(EditCardTest, APriceEditIsWrittenAtOnceAndKeepsThePosition) {
  CardWorkspace w({Card(5, "Ruth", 2, 3), Card(9, "Cobb", 1, 1)});
  w.table.current = 1;
  // From the card number past the initial, name, quantity and LO $ to HI $.
  w.Keys("{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}" "450{F10}");
  // The digits are taken as cents, so 450 becomes 4.50.
  EditCurrentCard(CardContextOf(w.program));
  CardRecord edited = Card(5, "Ruth", 2, 4.5);
  EXPECT_EQ(w.table.At(1), edited);
  EXPECT_EQ(w.File(), FileOf({edited, Card(9, "Cobb", 1, 1)}));
  EXPECT_FALSE(w.table.changed);
  // Card 5 is now worth 2 * 4.50 = 9 and card 9 still 1, which the panel shows as 10.00.
  EXPECT_DOUBLE_EQ(w.table.totalValue, 9 + 1);
  EXPECT_EQ(w.Text(13, 69, 8), "10.00   ");
  EXPECT_EQ(w.Text(4, 6, 5), "     ");  // the window is gone again
}

TEST(EditCardTest, ANewCardNumberReSortsTheTable) {
  CardWorkspace w({Card(5), Card(9)});
  w.Keys("{BS}12{TAB}");
  EditCurrentCard(CardContextOf(w.program));
  EXPECT_EQ(Numbers(w.table), (std::vector<int>{9, 12}));
  EXPECT_TRUE(w.table.changed);
  // The edited card was written into its old place, the first record; only the table in memory has
  // been sorted.
  EXPECT_EQ(w.File(), FileOf({Card(12), Card(9)}));
}

TEST(EditCardTest, EscLeavesTheCardTheFileAndTheTotal) {
  CardWorkspace w({Card(5), Card(9)});
  w.Keys("{BS}12{ESC}");
  const AfterCommand after = EditCurrentCard(CardContextOf(w.program));
  EXPECT_EQ(w.table.At(1), Card(5));
  EXPECT_EQ(w.File(), FileOf({Card(5), Card(9)}));
  EXPECT_DOUBLE_EQ(w.table.totalValue, 4);
  EXPECT_EQ(after, AfterCommand::kRedisplay);
}

TEST(EditCardTest, AfterASortTheEditWaitsForTheSaveInsteadOfOverwritingAnotherRecord) {
  CardWorkspace w({Card(5, "Zed"), Card(9, "Abel")});
  std::swap(w.table.At(1), w.table.At(2));  // as a sort by name leaves it
  // The flag tells the edit that table positions no longer match the file. Abel is first in the
  // table but second in the file, so writing by position would overwrite Zed.
  w.table.MarkChanged();
  w.Keys("{BS}12{TAB}");
  EditCurrentCard(CardContextOf(w.program));
  EXPECT_EQ(w.File(), FileOf({Card(5, "Zed"), Card(9, "Abel")}));
  SaveCardFile(w.t.disk, w.table, test::kCardFileName);
  // The save writes the table in its new number order, 5 and then 12.
  EXPECT_EQ(w.File(), FileOf({Card(5, "Zed"), Card(12, "Abel")}));
}

TEST(DeleteCardTest, YesMovesTheCardToTheEndAndDropsIt) {
  CardWorkspace w({Card(1, "A", 1, 2), Card(2, "B", 3, 1), Card(3, "C", 1, 5)});
  w.table.current = 1;
  w.Keys("xY");
  const AfterCommand after = Dispatch(CardContextOf(w.program), "D");
  EXPECT_EQ(Numbers(w.table), (std::vector<int>{2, 3}));
  EXPECT_TRUE(w.table.changed);
  EXPECT_EQ(after, AfterCommand::kRedisplay);
  // Card 2 is worth 3 * 1 and card 3 is worth 1 * 5.
  EXPECT_DOUBLE_EQ(w.table.totalValue, 3 + 5);
  EXPECT_EQ(w.t.sound.Made(), kRefuse);  // "x" only beeps
  // The deleted card is still in the file and goes only with the save below.
  EXPECT_EQ(w.File(), FileOf({Card(1, "A", 1, 2), Card(2, "B", 3, 1), Card(3, "C", 1, 5)}));
  SaveCardFile(w.t.disk, w.table, test::kCardFileName);
  EXPECT_EQ(w.File(), FileOf({Card(2, "B", 3, 1), Card(3, "C", 1, 5)}));
}

TEST(DeleteCardTest, NoAndEscRestoreTheScreenAndKeepTheCard) {
  for (const char* answer : {"n", "{ESC}"}) {
    CardWorkspace w({Card(1), Card(2)});
    // The whole screen is compared, so any cell the window failed to give back shows up.
    ScreenMemory before = w.t.con.Memory();
    w.Keys(answer);
    DeleteCurrentCard(CardContextOf(w.program));
    EXPECT_EQ(w.table.Count(), 2);
    EXPECT_FALSE(w.table.changed);
    EXPECT_EQ(w.t.con.Memory(), before);
  }
}

TEST(DeleteCardTest, WindowAndTones) {
  // The empty command line leaves out /S, so the window's own tones are made too.
  CardWorkspace w({Card(1)}, false, "");
  EXPECT_THROW(DeleteCurrentCard(CardContextOf(w.program)), KeyScriptEnded);
  EXPECT_EQ(w.t.sound.Made(), (std::vector<ToneEvent>{{550, 2}, {400, 2}}));
  EXPECT_EQ(w.Text(2, 17, 10), "\xB4 DELETE \xC3");
  EXPECT_EQ(w.Text(5, 18, 44), "on to it.  Which would you like to do [Y/N]?");
}

TEST(DeleteCardTest, DeletingTheOnlyCardSendsTheWorkspaceIntoAdding) {
  CardWorkspace w({Card(1)});
  w.Keys("Y" "6{F10}");
  // The throw is expected from the loop: with no card left it opens the form, takes card 6 and
  // then finds no more keys.
  EXPECT_THROW(
      {
        Dispatch(CardContextOf(w.program), "D");
        WorkspaceLoop(w.program);
      },
      KeyScriptEnded);
  EXPECT_EQ(Numbers(w.table), (std::vector<int>{6}));
}

}  // namespace
}  // namespace sw
