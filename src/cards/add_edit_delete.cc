#include "cards/add_edit_delete.h"

#include <utility>

#include "app/program.h"
#include "cards/command_window.h"
#include "cards/workspace_screen.h"
#include "console/convert.h"
#include "console/total_display.h"
#include "widgets/card_form.h"

namespace sw {

namespace {

constexpr char kUpArrow = 24;
constexpr char kDownArrow = 25;
constexpr char kRightArrow = 26;
constexpr char kLeftArrow = 27;

// "[down], [up], [left], [right]" as the help texts name the arrow keys.
std::string ArrowKeys() {
  return std::string("[") + kDownArrow + "], [" + kUpArrow + "], [" + kLeftArrow + "], [" +
         kRightArrow + "]";
}

double CardValue(const CardRecord& card) { return card.quantity * Countable(card.highValue); }

bool HasCurrentCard(const CardTable& table) {
  return table.current >= 1 && table.current <= table.Count();
}

// A card reaches its record at once only while the table still matches the
// file record for record. Once it is changed (sorted, indexed, a card
// deleted) positions and records differ, and writing one would overwrite
// another card in the file; the save at the end writes the whole table.
void WriteCardAtOnce(Program& p, int position) {
  if (!p.cards.changed) WriteCard(p.disk, p.cards, position);
}

void ShowAddHelp(Program& p) {
  OpenCommandWindow(p, {.top = 2, .left = 4, .bottom = 6, .right = 77, .title = " ADD "});
  p.con.PrintAt(3, 7,
          "Type details in each desired field.  Use " + ArrowKeys() + ", [Home],");
  p.con.PrintAt(4, 7, "[End], [BkSp], [Del], [ENTER], & [Ins] for editing & moving between");
  p.con.PrintAt(5, 7, "fields.  Press [TAB] for cont. ADDing.  Press [F10] when finished.");
  p.ui.DrawCancelGroup(6, 59);
}

// A new card of this file: its manufacturer, everything else blank or 0.
CardRecord NewCard(const Program& p) {
  CardRecord card;
  card.manufacturer = FixedText(UpperCase(p.selection.manufacturer), 12);
  return card;
}

// Types one new card at the end of the table; false when it was dropped.
bool AddOneCard(Program& p) {
  CardTable& table = p.cards;
  p.editor.finishedByF10 = false;
  const int remembered = table.Count() + 1;
  table.cards.push_back(NewCard(p));
  table.current = remembered;
  ClearCard(p);
  CardRecord card = table.At(remembered);
  int field = kFormManufacturer;
  EditCard(CardFormFor(p, CardFormKind::kEntry), card, field);
  table.At(remembered) = card;
  if (p.editor.cancelled) {
    table.cards.pop_back();
    table.current = remembered;  // past the end: the workspace shows card 1
    return false;
  }
  WriteCardAtOnce(p, remembered);
  ShowTotal(p.ui, table.totalValue, table.totalValue + CardValue(card));
  table.current = 1;
  return true;
}

}  // namespace

void AddCards(Program& p) {
  Ui& ui = p.ui;
  ui.ClearStatusRow(15);
  ScreenSave beneath = ui.SaveRows(2, 7);
  ShowAddHelp(p);
  bool kept;
  do {
    kept = AddOneCard(p);
  } while (p.cards.Count() < kCardCapacity && !p.editor.finishedByF10);
  p.editor.finishedByF10 = true;
  ui.RestoreRows(2, 7, beneath);
  if (kept) IndexCards(ui, p.cards);
  p.flags.redisplay = true;
  DrawHelpLine(p);
}

void EditCurrentCard(Program& p) {
  Ui& ui = p.ui;
  CardTable& table = p.cards;
  if (!HasCurrentCard(table)) {
    ui.RefuseBeep();
    return;
  }
  ScreenSave beneath = ui.SaveRows(3, 7);
  ui.ClearStatusRow(15);
  OpenCommandWindow(p, {.top = 3, .left = 4, .bottom = 6, .right = 77, .title = " EDIT "});
  p.con.PrintAt(4, 6,
          "Use " + ArrowKeys() + ", [Home], [End], [BkSp], [Del], [ENTER], & [Ins]");
  p.con.PrintAt(5, 6, "for editing & moving between fields.  Press [TAB] or [F10] when done.");
  ui.DrawCancelGroup(6, 59);

  const int position = table.current;
  const double oldValue = CardValue(table.At(position));
  const int16_t oldNumber = table.At(position).number;
  ShowCard(p, position, table.Count());
  CardRecord card = table.At(position);
  int field = kFormManufacturer;
  EditCard(CardFormFor(p, CardFormKind::kEntry), card, field);
  table.At(position) = card;
  if (!p.editor.cancelled) {
    WriteCardAtOnce(p, position);
    if (card.number != oldNumber) {
      IndexCards(ui, table);
      DrawHelpLine(p);
    }
    ShowTotal(ui, table.totalValue, table.totalValue - oldValue + CardValue(card));
  }
  ui.RestoreRows(3, 7, beneath);
  p.flags.redisplay = true;
  DrawHelpLine(p);
}

void DeleteCurrentCard(Program& p) {
  Ui& ui = p.ui;
  CardTable& table = p.cards;
  if (!HasCurrentCard(table)) {
    ui.RefuseBeep();
    return;
  }
  ScreenSave beneath = ui.SaveRect(16, 65, 2, 7);
  ui.ClearStatusRow(15);
  if (ui.SoundOn()) {
    p.sound.Tone(550, 2);
    p.sound.Tone(400, 2);
  }
  OpenCommandWindow(p, {.top = 2, .left = 16, .bottom = 6, .right = 63, .title = " DELETE "});
  p.con.PrintAt(3, 18, "If you're SURE you no longer want this front");
  p.con.PrintAt(4, 18, "Card to exist, press [Y].  Press [N] to hang");
  p.con.PrintAt(5, 18, "on to it.  Which would you like to do [Y/N]?");
  while (true) {
    std::string key = UpperCase(p.con.GetKey());
    if (key == "Y") {
      const int count = table.Count();
      ShowTotal(ui, table.totalValue, table.totalValue - CardValue(table.At(table.current)));
      for (int position = table.current; position < count; ++position)
        std::swap(table.At(position), table.At(position + 1));
      ui.RestoreRect(16, 65, 2, 7, beneath);
      table.cards.pop_back();
      p.flags.redisplay = true;
      table.MarkChanged();
      break;
    }
    if (key == "N" || key == "\x1b") {
      ui.RestoreRect(16, 65, 2, 7, beneath);
      break;
    }
    ui.RefuseBeep();
  }
  DrawHelpLine(p);
}

}  // namespace sw
