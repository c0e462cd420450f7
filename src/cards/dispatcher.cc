#include "cards/dispatcher.h"

#include <map>
#include <vector>

#include "workspace/command_loop.h"
#include "workspace/orderly_end.h"
#include "workspace/settings_loading.h"
#include "workspace/program.h"
#include "cards/add_edit_delete.h"
#include "cards/card_screen.h"
#include "cards/change_file.h"
#include "cards/find.h"
#include "cards/mass_edit.h"
#include "cards/print_cards.h"
#include "cards/sort.h"
#include "workspace/workspace_screen.h"
#include "text/convert.h"
#include "platform/shell.h"
#include "workspace/file_info.h"

namespace sw {

namespace {

constexpr int64_t kShellMemoryNeeded = 60000;

// ALT+C: the open file is saved and left; the workspace is entered again
// after the report.
void CreateReportFromWorkspace(Program& p) {
  LeaveForReport(p, p.cards, p.createReport, kCardWorkspaceRules.reportRunsWithReentry, DrawCardPanel);
}

// ---- the screens of other parts ------------------------------------------

void ViewReports(Program& p) {
  p.printViewReports(p);
  DrawHelpLine(p);
}

void LoadUserSet(Program& p) {
  p.loadUserSet(p);
  ShowFieldNames(p);
  DrawHelpLine(p);
}

void PrintUserDefinables(Program& p) {
  p.printUserDefinables(p);
  DrawHelpLine(p);
}

void NameEdit(Program& p) {
  p.nameEditMenu(p, {.redrawAfterFieldNames = {},
                     .cancelTonesOnFieldChoice = kCardWorkspaceRules.fieldChoiceCancelTones});
  DrawHelpLine(p);
}

// ---- the key table --------------------------------------------------------

const KeyTable& CardKeyTable() {
  static const KeyTable table = WorkspaceKeys(
      &Program::cards, kCardWorkspaceRules, AddCards, {
        {key::Alt('C'), Wired(&Program::createReport, CreateReportFromWorkspace)},
        // Viewing a report keeps the card file open (meant).
        {key::Alt('P'), Wired(&Program::printViewReports, ViewReports)},
        {key::Alt('L'), Wired(&Program::loadUserSet, LoadUserSet)},
        {key::Alt('U'), Wired(&Program::printUserDefinables, PrintUserDefinables)},
        {key::Alt('X'), [](Program& p) { ShellToDos(p, FreeMemory()); }},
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
        {"N", Wired(&Program::nameEditMenu, NameEdit)},
        {"S", SortFile},
        {"P",
         [](Program& p) {
           p.ui.ClearStatusRow(15);
           PrintOptions(p, p.lastHeadingFile);
           DrawHelpLine(p);
         }},
      });
  return table;
}

}  // namespace

void Dispatch(Program& p, const std::string& key) { Dispatch(p, CardKeyTable(), key); }

bool RunCardCommand(Program& p) {
  return RunOneCommand(p, p.cards, CardKeyTable(), ShowCurrentCard);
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
  ShowWorking(p.ui);
  SaveCardFile(p.disk, p.cards, p.selection.fileName);
  SaveSettingsAndDefinables(p);
  p.cards.Clear();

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

  p.con.HideCursor();
  LoadAtStartup(p);
  ui.RestoreRows(1, kRows, screen);
  p.flags.reentry = true;
  ui.WipeBox();
  DrawCardPanel(p);
}

}  // namespace sw
