/*
 * Replaces one price by another on all cards that carry it. MassEditCommand opens the window and
 * calls MassEditPrices, which asks for the old and the new amount in two forms and hands both to
 * ReplaceMatchingPrices. The field number travels by reference through both forms, and it picks
 * low or high value throughout. Afterwards the command restores the position and the screen, and
 * renews the total if needed.
 */
#include "cards/mass_edit.h"

#include "cards/card_context.h"
#include "workspace/command_window.h"
#include "workspace/workspace_screen.h"
#include "cards/card_screen.h"
#include "text/convert.h"
#include "workspace/file_info.h"
#include "widgets/card_form.h"

namespace sw {

namespace {

// Returns a reference into the card, so writing to the result changes the card itself. Any field
// other than kFormLowValue means the high value.
double& Amount(CardRecord& card, int field) {
  return field == kFormLowValue ? card.lowValue : card.highValue;
}

// One of the two restricted search forms, from the given field; Enter on a
// typed amount ends it. Returns false when it was cancelled.
bool EditPrices(const CardContext& p, CardRecord& prices, int& field) {
  ClearCard(p);
  EditCard(CardFormFor(p, CardFormKind::kPrices), prices, field);
  return !p.editor.cancelled;
}

void AskForNewAmount(const CardContext& p, int field) {
  const char* which = field == kFormLowValue ? "LO" : "HI";
  p.con.SetColor(14, p.ui.Pick(4, 0));
  p.con.PrintAt(4, 6,
          std::string("Now type the NEW amount to place in the ") + which +
              " $ field of matching Cards. ");
  p.con.PrintAt(5, 6, "When you're finished, press [ENTER] or [F10] to execute these changes.");
}

void ShowChanges(const CardContext& p, int changes) {
  p.ui.SuccessTones();
  OpenResultWindow(p.ui, " SUCCESS! ");
  std::string text = Trim(NumberText(changes)) + (changes == 1 ? " Card was " : " Cards were ") +
                     "changed - Press any key to continue...";
  p.ui.CenterBetween(text, 5, 11, 69);
  p.con.ShowThinCursor();
  p.con.GetKey();
  p.con.HideCursor();
}

}  // namespace

int ReplaceMatchingPrices(CardTable& table, int field, double match, double replacement,
                          int current) {
  const int count = table.Count();
  int changes = 0;
  int position = current;
  for (int tried = 0; tried < count; ++tried) {
    // Wraps from the last card to the first. With three cards and current 2 the order is 3, 1, 2:
    // each card is visited once and the current one comes last. An empty table never enters the
    // loop.
    position = position >= count ? 1 : position + 1;
    double& amount = Amount(table.At(position), field);
    // Only exactly equal amounts match; there is no tolerance.
    if (amount == match) {
      amount = replacement;
      ++changes;
    }
  }
  return changes;
}

int MassEditPrices(const CardContext& p) {
  CardRecord match;
  CardRecord replacement;
  int field = kFormLowValue;
  // On a cancel no card has been touched, and the caller recognises it by editor.cancelled, not by
  // the returned field.
  if (!EditPrices(p, match, field)) return field;
  AskForNewAmount(p, field);
  if (!EditPrices(p, replacement, field)) return field;

  ShowBusy(p.ui, 6, 31, "  Changing.... ");
  int changes = ReplaceMatchingPrices(p.cards, field, Amount(match, field),
                                      Amount(replacement, field), p.cards.current);
  if (changes > 0) {
    // Marked only when a card really changed, so a run without matches leaves the file's state as
    // it was.
    p.cards.MarkChanged();
    ShowChanges(p, changes);
  } else {
    ShowSorry(p.ui, "There were no matches - Press any key to continue");
  }
  return field;
}

void RecomputeTotal(const CardContext& p) {
  p.con.HideCursor();
  p.con.SetColor(31, p.ui.Scheme().panelBackground);
  p.con.PrintAt(13, 69, std::string(8, ' '));
  p.con.PrintAt(13, 69, "working!");
  ShowTotal(p.ui, p.cards.totalValue, p.cards.ComputeTotal());
}

AfterCommand MassEditCommand(const CardContext& p) {
  Ui& ui = p.ui;
  // One row more than the window has, because its shadow falls below row 6.
  ScreenSave beneath = ui.SaveRows(3, 7);
  ui.ClearStatusRow(15);
  OpenCommandWindow(p.ui, {.top = 3, .left = 3, .bottom = 6, .right = 77, .title = " Mass EDIT $ "});
  p.con.PrintAt(4, 6, "Move your cursor to the $ field to change on all Cards which match.");
  p.con.PrintAt(5, 6, "After typing the amount you want changed, press [ENTER] to type NEW $.");
  ui.DrawCancelGroup(6, 51);
  const int remembered = p.cards.current;
  const int field = MassEditPrices(p);
  p.cards.current = remembered;
  ui.RestoreRows(3, 7, beneath);
  // A change of low values leaves the total as shown; only an edit of the high value sums it
  // again.
  if (!p.editor.cancelled && field == kFormHighValue) RecomputeTotal(p);
  DrawHelpLine(p);
  return AfterCommand::kRedisplay;
}

}  // namespace sw
