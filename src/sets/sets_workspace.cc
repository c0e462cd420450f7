#include "sets/sets_workspace.h"

#include <memory>
#include <vector>

#include "app/orderly_end.h"
#include "app/program.h"
#include "cards/workspace_screen.h"
#include "console/convert.h"
#include "console/failure.h"
#include "console/total_display.h"
#include "sets/set_change_file.h"
#include "sets/set_find_sort.h"
#include "sets/set_form.h"
#include "sets/set_print.h"
#include "userdefs/name_edit.h"

namespace sw {

namespace {

constexpr const char* kEscape = "\x1b";

std::string AltKey(char letter) { return ExtendedKey(AltScanCode(letter)); }

// ---- navigation and quantity ---------------------------------------------

// Moves the set pointer; the command loop wraps it round the file.
void MoveTo(Program& p, int position) {
  if (p.ui.SoundOn()) p.ui.Click();
  p.sets.current = position;
  p.flags.redisplay = true;
}

// PgDn and PgUp move ten sets, and only in a file of ten sets or more.
void MoveByPage(Program& p, int direction) {
  if (p.sets.Count() >= 10) MoveTo(p, p.sets.current + 10 * direction);
}

// Raises or lowers the current set's quantity, wrapping between 0 and 99,
// and writes the set at once.
void ChangeQuantity(Program& p, int step) {
  SetTable& table = p.sets;
  WrapCurrent(table);
  SetRecord& set = table.At(table.current);
  p.ui.Click();  // even with sound off
  int quantity = set.quantity;
  if (step > 0)
    quantity = quantity < 99 ? quantity + 1 : 0;
  else
    quantity = quantity >= 1 ? quantity - 1 : 99;
  ShowTotal(p.ui, table.totalValue,
            table.totalValue + (quantity - set.quantity) * Countable(set.highValue));
  p.flags.redisplay = true;
  set.quantity = static_cast<int16_t>(quantity);
  WriteSet(p.disk, table, table.current);
}

// ---- leaving ---------------------------------------------------------------

[[noreturn]] void SaveAndEnd(Program& p) {
  p.con.SetColor(31, p.ui.Scheme().panelBackground);
  p.ui.CenterBetween(" Saving.. ", 19, 29, 51);
  SaveSetFile(p.disk, p.sets, p.selection.fileName);
  SaveSettingsAndDefinables(p);
  p.ui.WipeBox();
  FinishProgram(p);
}

void RisingTones(Program& p) {
  if (!p.ui.SoundOn()) return;
  for (int hertz = 800; hertz <= 2400; hertz += 10) p.sound.Tone(hertz, 0.05);
}

// Asks before leaving; only Y and N answer, other keys are ignored.
void QuitCommand(Program& p) {
  Ui& ui = p.ui;
  ScreenSave beneath = ui.SaveRect(15, 67, 11, 15);
  RisingTones(p);
  ui.ClearStatusRow(15);
  ui.DrawWindow({.top = 11, .left = 15, .bottom = 14, .right = 65, .foreground = 15,
                 .background = 5, .shadow = 17, .effect = 2, .title = " QUIT to DOS "});
  p.con.SetColor(14);
  p.con.PrintAt(12, 18, "[Y] - Yes, I want to leave this fine program.");
  p.con.PrintAt(13, 18, "[N] - No, I hit that key by mistake.");
  std::string key;
  do {
    key = UpperCase(p.con.GetKey());
  } while (key != "Y" && key != "N");
  ui.RestoreRect(15, 67, 11, 15, beneath);
  if (key == "Y") SaveAndEnd(p);
  DrawHelpLine(p);
}

// ALT+C and ALT+P: the file is saved and closed while the report screen
// runs, then opened again. False when the open cycle ends.
bool LeaveForReports(Program& p, const std::function<void(Program&)>& screen) {
  if (!screen) {  // a program put together without the report screens
    p.ui.RefuseBeep();
    return true;
  }
  ShowWorking(p);
  SaveSetFile(p.disk, p.sets, p.selection.fileName);
  p.sets.Clear();
  p.ui.WipeBox();
  screen(p);
  DrawSetsWindow(p);
  return false;
}

// Blanks the old file's title, position, count and total in File Info.
void BlankFileInfo(Program& p) {
  p.con.HideCursor();
  p.con.SetColor(15, p.ui.Scheme().panelBackground);
  p.con.PrintAt(9, 60, std::string(17, ' '));
  p.con.PrintAt(11, 69, std::string(5, ' '));
  p.con.PrintAt(12, 69, std::string(5, ' '));
  p.con.PrintAt(13, 69, std::string(8, ' '));
}

// "C": another file. False when the open cycle ends (a new set file, or a
// card file for the main flow, with flags.reentry set).
bool ChangeFileCommand(Program& p) {
  const std::string oldName = p.selection.fileName;
  ChangeSetFile(p);
  if (p.editor.cancelled || p.selection.fileName == oldName) {
    DrawSetsWindow(p);
    p.selection.isSetFile = true;
    p.flags.redisplay = true;
    p.flags.reentry = false;
    DrawHelpLine(p);
    return true;
  }
  if (p.selection.isSetFile) DrawSetsWindow(p);
  ShowWorking(p);
  SaveSetFile(p.disk, p.sets, oldName);
  p.sets.changed = false;
  p.ui.ClearStatusRow(15);
  BlankFileInfo(p);
  p.sets.totalValue = 0;
  if (!p.selection.isSetFile) {
    p.sets.Clear();
    DrawCardPanel(p);
    p.flags.reentry = true;
    return false;
  }
  ShowFileTitle(p);
  return false;
}

void NameEditCommand(Program& p) {
  NameEditMenu(p, MenuHost::kSetsWorkspace, [](Program& q) {
    DrawSetsWindow(q);
    q.flags.redisplay = true;
  });
  DrawHelpLine(p);
}

// ---- the key table ---------------------------------------------------------

struct Command {
  std::string key;
  // False ends the open cycle.
  bool (*run)(Program&, SetsSession&);
};

template <void (*Action)(Program&)>
bool Stay(Program& p, SetsSession&) {
  Action(p);
  return true;
}

// Tested in this order; the first key that matches runs.
const std::vector<Command>& KeyTable() {
  static const std::vector<Command> table = {
      {"+", [](Program& p, SetsSession&) { return ChangeQuantity(p, +1), true; }},
      {"-", [](Program& p, SetsSession&) { return ChangeQuantity(p, -1), true; }},
      {"A",
       [](Program& p, SetsSession&) {
         if (p.sets.Count() >= kSetCapacity)
           p.ui.RefuseBeep();
         else
           AddSets(p);
         return true;
       }},
      {"C", [](Program& p, SetsSession&) { return ChangeFileCommand(p); }},
      {"D", Stay<DeleteCurrentSet>},
      {"E", Stay<EditCurrentSet>},
      {"F", Stay<FindSetCommand>},
      {"N", Stay<NameEditCommand>},
      {"Q", Stay<QuitCommand>},
      {kEscape, Stay<QuitCommand>},
      {"P",
       [](Program& p, SetsSession& session) {
         p.ui.ClearStatusRow(15);
         PrintSetOptions(p, session, p.sets.current, p.sets.Count());
         DrawHelpLine(p);
         return true;
       }},
      {"S", Stay<SortCommand>},
      {AltKey('C'), [](Program& p, SetsSession&) { return LeaveForReports(p, p.createReport); }},
      {AltKey('P'),
       [](Program& p, SetsSession&) { return LeaveForReports(p, p.printViewReports); }},
      {AltKey('Q'),
       [](Program& p, SetsSession&) -> bool {
         p.ui.ClearStatusRow(15);
         SaveAndEnd(p);
       }},
      {ExtendedKey(scan::Down),
       [](Program& p, SetsSession&) { return MoveTo(p, p.sets.current + 1), true; }},
      {ExtendedKey(scan::Up),
       [](Program& p, SetsSession&) { return MoveTo(p, p.sets.current - 1), true; }},
      {ExtendedKey(scan::PgDn), [](Program& p, SetsSession&) { return MoveByPage(p, +1), true; }},
      {ExtendedKey(scan::PgUp), [](Program& p, SetsSession&) { return MoveByPage(p, -1), true; }},
      {ExtendedKey(scan::Home), [](Program& p, SetsSession&) { return MoveTo(p, 1), true; }},
      {ExtendedKey(scan::End),
       [](Program& p, SetsSession&) { return MoveTo(p, p.sets.Count()), true; }},
  };
  return table;
}

// ---- the open cycle --------------------------------------------------------

void OpenCycle(Program& p) {
  p.flags.reentry = false;
  OpenSetFile(p.ui, p.disk, p.sets, p.selection.fileName);
  if (p.sets.Count() > 0) ShowSet(p, p.sets.At(1), 1, p.sets.Count());
  DrawHelpLine(p);
}

// After a failure the error handler resumed and wiped the SETs window.
// With the file still open the loop goes on with the table as it is. A file
// the handler closed is saved under the name it was opened with (keeping
// deletions and a sort), and the selection's file is opened afresh. False
// when the open cycle ends.
bool ResumeAfterFailure(Program& p, const std::string& openName) {
  if (p.disk.IsOpen(1)) {
    DrawSetsWindow(p);
    ShowCurrentSet(p);
    return true;
  }
  SaveSetFile(p.disk, p.sets, openName);
  if (p.selection.isSetFile) {
    DrawSetsWindow(p);
  } else {  // the failure came while changing to a card file
    p.sets.Clear();
    DrawCardPanel(p);
    p.flags.reentry = true;
  }
  return false;
}

// Runs one command per key until a command ends the open cycle.
void CommandLoop(Program& p, SetsSession& session) {
  const std::string openName = p.selection.fileName;
  while (true) {
    try {
      p.con.DrainKeys();
      p.editor.cancelled = false;
      // An empty file goes straight into adding, and back after every command.
      std::string key = p.sets.Count() < 1 ? std::string("A") : UpperCase(p.con.GetKey());
      if (!RunSetCommand(p, session, key)) return;
      if (p.flags.redisplay) ShowCurrentSet(p);
    } catch (const ResumeWorkspace&) {
      if (!ResumeAfterFailure(p, openName)) return;
    }
  }
}

}  // namespace

bool RunSetCommand(Program& p, SetsSession& session, const std::string& key) {
  for (const Command& command : KeyTable())
    if (command.key == key) return command.run(p, session);
  p.ui.RefuseBeep();
  return true;
}

void RunSetsWorkspace(Program& p, SetsSession& session) {
  DrawSetsWindow(p);
  p.sets.totalValue = 0;
  do {
    OpenCycle(p);
    CommandLoop(p, session);
  } while (p.selection.isSetFile);
}

std::function<void(Program&)> SetsWorkspaceEntry() {
  auto session = std::make_shared<SetsSession>();
  return [session](Program& p) { RunSetsWorkspace(p, *session); };
}

void SaveOpenSetFile(Program& p) {
  // The table belongs to the set file open as file 1, whatever the
  // selection holds by now (Change FILE may be half way through).
  if (!p.disk.IsOpen(1)) return;
  const std::string name = p.disk.OpenName(1);
  if (name.size() < 4 || UpperCase(name.substr(name.size() - 4)) != ".SET") return;
  try {
    SaveSetFile(p.disk, p.sets, name);
  } catch (...) {
    // The program is stopping: what could not be written leaves the old
    // file as it was.
  }
}

}  // namespace sw
