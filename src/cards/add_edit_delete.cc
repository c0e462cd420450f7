/*
 * Changes the open card table one record at a time. Adding and editing work alike: the form fills
 * a copy of the record, the copy goes back into the table by its position, and a kept card is
 * written to the file before the running total and the index follow. Deleting goes to
 * DeleteCommand with the card workspace's rules. Positions count from 1.
 */
#include "cards/add_edit_delete.h"

#include <utility>

#include "cards/card_context.h"
#include "workspace/command_window.h"
#include "workspace/record_commands.h"
#include "cards/sort.h"
#include "workspace/workspace_screen.h"
#include "cards/card_screen.h"
#include "text/convert.h"
#include "workspace/file_info.h"
#include "widgets/card_form.h"
#include "data/checklist_file.h"

namespace sw {

namespace {

double CardValue(const CardRecord& card) { return card.quantity * Countable(card.highValue); }

// Turns down 0 and everything past the end: with 12 cards, position 13, where a dropped new card
// leaves the table, is no card.
bool HasCurrentCard(const CardTable& table) {
  return table.current >= 1 && table.current <= table.Count();
}

// A new card of this file: its manufacturer, everything else blank or 0.
CardRecord NewCard(const CardContext& p) {
  CardRecord card;
  card.manufacturer = FixedText(UpperCase(p.selection.manufacturer), 12);
  return card;
}

// Types one new card at the end of the table; false when it was dropped.
bool AddOneCard(const CardContext& p, CardNames& names) {
  CardTable& table = p.cards;
  // AddCards tests this flag after the card and leaves it true when it ends, so a true from an
  // earlier run must not carry over into this one.
  p.editor.finishedByF10 = false;
  const int remembered = table.Count() + 1;
  table.records.push_back(NewCard(p));
  table.current = remembered;
  ClearCard(p);
  CardRecord card = table.At(remembered);
  int field = kFormManufacturer;
  FormContext form = CardFormFor(p, CardFormKind::kEntry);
  form.names = &names;
  EditCard(form, card, field);
  table.At(remembered) = card;
  if (p.editor.cancelled) {
    table.records.pop_back();
    table.current = remembered;  // past the end: the workspace shows card 1
    return false;
  }
  WriteAtOnce(p.disk, p.cards, remembered);
  ShowTotal(p.ui, table.totalValue, table.totalValue + CardValue(card));
  table.current = 1;
  return true;
}

}  // namespace

AfterCommand AddCards(const CardContext& p) {
  Ui& ui = p.ui;
  ui.ClearStatusRow(15);
  ScreenSave beneath = ui.SaveRows(2, 7);
  ShowAddHelp(p.ui);
  FileChecklists names(p.disk, p.selection.fileName, p.defs.fieldNames);
  bool kept;
  do {
    kept = AddOneCard(p, names);
  } while (!p.cards.IsFull() && !p.editor.finishedByF10);
  p.editor.finishedByF10 = true;
  ui.RestoreRows(2, 7, beneath);
  if (kept) IndexCards(ui, p.cards);
  DrawHelpLine(p);
  return AfterCommand::kRedisplay;
}

AfterCommand EditCurrentCard(const CardContext& p) {
  Ui& ui = p.ui;
  CardTable& table = p.cards;
  if (!HasCurrentCard(table)) {
    ui.RefuseBeep();
    return AfterCommand::kStay;
  }
  ScreenSave beneath = ui.SaveRows(3, 7);
  ui.ClearStatusRow(15);
  ShowEditHelp(p.ui);

  const int position = table.current;
  // Value and number are noted before the form's copy overwrites the record; the index test and
  // the total below compare against them.
  const double oldValue = CardValue(table.At(position));
  const int16_t oldNumber = table.At(position).number;
  ShowCard(p, position, table.Count());
  CardRecord card = table.At(position);
  int field = kFormManufacturer;
  EditCard(CardFormFor(p, CardFormKind::kEntry), card, field);
  table.At(position) = card;
  if (!p.editor.cancelled) {
    WriteAtOnce(p.disk, p.cards, position);
    if (card.number != oldNumber) {
      IndexCards(ui, table);
      DrawHelpLine(p);
    }
    // Takes the old value out and puts the new one in: a card counted at 10 before and 15 now
    // turns a total of 100 into 105.
    ShowTotal(ui, table.totalValue, table.totalValue - oldValue + CardValue(card));
  }
  ui.RestoreRows(3, 7, beneath);
  DrawHelpLine(p);
  return AfterCommand::kRedisplay;
}

AfterCommand DeleteCurrentCard(const CardContext& p) {
  return DeleteCommand(p, p.cards, kCardWorkspaceRules);
}

}  // namespace sw
