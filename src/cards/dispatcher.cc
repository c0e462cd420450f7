#include "cards/dispatcher.h"

#include <filesystem>
#include <map>
#include <vector>

#include "app/orderly_end.h"
#include "app/program.h"
#include "app/startup.h"
#include "cards/add_edit_delete.h"
#include "cards/change_file.h"
#include "cards/find.h"
#include "cards/mass_edit.h"
#include "cards/print_cards.h"
#include "cards/sort.h"
#include "cards/workspace_screen.h"
#include "console/convert.h"
#include "console/shell.h"
#include "console/total_display.h"
#include "reports/report_creation.h"
#include "reports/report_viewing.h"
#include "userdefs/name_edit.h"
#include "userdefs/print_sheet.h"
#include "userdefs/set_screen.h"

namespace sw {

namespace {

constexpr int64_t kShellMemoryNeeded = 60000;
constexpr const char* kEscape = "\x1b";

std::string AltKey(char letter) { return ExtendedKey(AltScanCode(letter)); }

// ALT+C: the open file is saved and left; the workspace is entered again
// after the report.
void CreateReportFromWorkspace(Program& p) {
  p.ui.StatusMessage("Working...");
  p.con.ShowThinCursor();
  SaveCardFile(p.disk, p.cards, p.selection.fileName);
  p.cards.Clear();
  p.flags.reentry = true;
  p.ui.WipeBox();
  CreateReport(p);
  DrawCardPanel(p);
}

// ---- navigation -----------------------------------------------------------

// Moves the card pointer; the workspace loop wraps it round the file.
void MoveTo(Program& p, int position) {
  if (p.ui.SoundOn()) p.ui.Click();
  p.cards.current = position;
  p.flags.redisplay = true;
}

// PgDn and PgUp move ten cards, and only in a file of ten cards or more.
void MoveByPage(Program& p, int direction) {
  if (p.cards.Count() >= 10) MoveTo(p, p.cards.current + 10 * direction);
}

// ---- quantity -------------------------------------------------------------

// Sets the current card's quantity; TOTAL $ follows it.
void ChangeQuantity(Program& p, int step) {
  CardTable& table = p.cards;
  if (table.current < 1 || table.current > table.Count()) {  // no card on screen
    p.ui.RefuseBeep();
    return;
  }
  p.ui.Click();  // even with sound off
  table.MarkChanged();
  CardRecord& card = table.At(table.current);
  int quantity = card.quantity + step;
  if (quantity > 99) quantity = 0;
  if (quantity < 0) quantity = 99;
  double total = table.totalValue + (quantity - card.quantity) * Countable(card.highValue);
  card.quantity = static_cast<int16_t>(quantity);
  ShowTotal(p.ui, table.totalValue, total);
  p.flags.redisplay = true;
}

// ---- leaving --------------------------------------------------------------

void RaisingTones(Program& p) {
  if (!p.ui.SoundOn()) return;
  for (int hertz = 800; hertz <= 2400; hertz += 10) p.sound.Tone(hertz, 0.05);
}

// Asks before leaving; only Y and N answer.
void QuitCommand(Program& p) {
  Ui& ui = p.ui;
  ScreenSave beneath = ui.SaveRect(15, 67, 12, 16);
  ui.ClearStatusRow(15);
  RaisingTones(p);
  ui.DrawWindow({.top = 12, .left = 15, .bottom = 15, .right = 65, .foreground = 15,
                 .background = 5, .shadow = 17, .effect = 0, .title = " QUIT to DOS "});
  p.con.SetColor(14, ui.Pick(5, 0));
  p.con.Locate(13, 18);
  p.con.Print("[Y] - Yes, I want to leave this fine program.");
  p.con.Locate(14, 18);
  p.con.Print("[N] - No, I hit that key by mistake.");
  while (true) {
    std::string key = UpperCase(p.con.GetKey());
    if (key == "N") break;
    if (key == "Y") {
      ui.RestoreRect(15, 67, 12, 16, beneath);
      LeaveProgram(p);
    }
    ui.RefuseBeep();
  }
  ui.RestoreRect(15, 67, 12, 16, beneath);
  DrawHelpLine(p);
}

void SaveAndLeave(Program& p) {
  p.ui.ClearRow24(14, p.ui.Scheme().statusBackground);
  LeaveProgram(p);
}

// ---- the key table --------------------------------------------------------

struct Command {
  std::string key;
  void (*run)(Program&);
};

// Tested in this order; the first key that matches runs.
const std::vector<Command>& KeyTable() {
  static const std::vector<Command> table = {
      {AltKey('C'), CreateReportFromWorkspace},
      {AltKey('P'),
       [](Program& p) {
         PrintViewReports(p);
         DrawHelpLine(p);
       }},
      {AltKey('L'),
       [](Program& p) {
         UserSetScreen(p);
         ShowFieldNames(p);
         DrawHelpLine(p);
       }},
      {AltKey('U'),
       [](Program& p) {
         PrintUserDefinables(p);
         DrawHelpLine(p);
       }},
      {AltKey('Q'), SaveAndLeave},
      {ExtendedKey(scan::Down), [](Program& p) { MoveTo(p, p.cards.current + 1); }},
      {ExtendedKey(scan::Up), [](Program& p) { MoveTo(p, p.cards.current - 1); }},
      {ExtendedKey(scan::PgDn), [](Program& p) { MoveByPage(p, +1); }},
      {ExtendedKey(scan::PgUp), [](Program& p) { MoveByPage(p, -1); }},
      {ExtendedKey(scan::Home), [](Program& p) { MoveTo(p, 1); }},
      {ExtendedKey(scan::End), [](Program& p) { MoveTo(p, p.cards.Count()); }},
      {AltKey('X'), [](Program& p) { ShellToDos(p, FreeMemory()); }},
      {"+", [](Program& p) { ChangeQuantity(p, +1); }},
      {"-", [](Program& p) { ChangeQuantity(p, -1); }},
      {"A",
       [](Program& p) {
         if (p.cards.Count() >= kCardCapacity)
           p.ui.RefuseBeep();
         else
           AddCards(p);
       }},
      {"C",
       [](Program& p) {
         p.ui.ClearStatusRow(15);
         ChangeFile(p);
         if (!p.flags.reentry) DrawHelpLine(p);
       }},
      {"D", DeleteCurrentCard},
      {"E", EditCurrentCard},
      {"F", FindCardCommand},
      {"M", MassEditCommand},
      {"N",
       [](Program& p) {
         NameEditMenu(p);
         DrawHelpLine(p);
       }},
      {"Q", QuitCommand},
      {kEscape, QuitCommand},
      {"S", SortFile},
      {"P",
       [](Program& p) {
         p.ui.ClearStatusRow(15);
         PrintOptions(p, p.lastHeadingFile);
         DrawHelpLine(p);
       }},
  };
  return table;
}

}  // namespace

void Dispatch(Program& p, const std::string& key) {
  for (const Command& command : KeyTable()) {
    if (command.key == key) {
      command.run(p);
      return;
    }
  }
  p.ui.RefuseBeep();
}

void LeaveProgram(Program& p) {
  p.con.SetColor(31, p.ui.Scheme().panelBackground);
  p.con.Locate(21, 36);
  p.con.Print(" Saving.. ");
  SaveCardFile(p.disk, p.cards, p.selection.fileName);
  SaveSettingsAndDefinables(p);
  p.ui.WipeBox();
  FinishProgram(p);
}

void ShellToDos(Program& p, int64_t freeMemory) {
  Ui& ui = p.ui;
  ui.ClearStatusRow(15);
  if (!EnoughMemory(kShellMemoryNeeded, freeMemory)) {
    ui.AlarmTones();
    ui.CenterText(24, "Not enough memory for 'Shell to DOS'.  Press any key...");
    p.con.ShowThinCursor();
    p.con.GetKey();
    DrawHelpLine(p);
    return;
  }
  ui.CenterText(24, "Working...");
  p.con.ShowThinCursor();
  SaveCardFile(p.disk, p.cards, p.selection.fileName);
  SaveSettingsAndDefinables(p);
  p.cards.Clear();

  // The shell may change directory; the collection's directory comes back.
  std::error_code error;
  std::filesystem::path directory = std::filesystem::current_path(error);

  ui.ClearStatusRow(15);
  ScreenSave screen = ui.SaveRows(1, kRows);
  ui.DrawWindow({.top = 1, .left = 1, .bottom = 25, .right = 80, .foreground = 0,
                 .background = 0, .shadow = -1, .effect = 1, .title = {}});
  p.con.SetColor(7, 0);
  p.con.ShowThinCursor();
  p.con.Locate(2, 1);
  // Changed from the DOS program, whose banner said "EXIT": Linux shells
  // know the command only in small letters.
  p.con.Print("Typing \"exit [ENTER]\" returns you to STACKWISE.");
  p.shell.Run("");

  if (!directory.empty()) std::filesystem::current_path(directory, error);
  p.con.HideCursor();
  LoadAtStartup(p);
  ui.RestoreRows(1, kRows, screen);
  p.flags.reentry = true;
  ui.WipeBox();
  DrawCardPanel(p);
}

}  // namespace sw
