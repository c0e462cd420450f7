/*
 * Maps the card workspace's keys to their commands and runs them. RunCardCommand takes one turn of
 * the loop with the key table, and Dispatch runs a key it is given. The table joins the entries
 * shared by the workspaces with those listed here. Each command returns an AfterCommand, which
 * tells whether the file stays open, its card is shown again or the file is left. Commands that
 * stay in the workspace redraw the help line themselves, since their prompts and windows use the
 * bottom rows.
 */
#include "cards/dispatcher.h"

#include <map>
#include <vector>

#include "workspace/command_loop.h"
#include "cards/card_context.h"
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
AfterCommand CreateReportFromWorkspace(const CardContext& p) {
  return LeaveForReport(p, p.cards, p.handlers.createReport,
                        kCardWorkspaceRules.reportRunsWithReentry, DrawCardPanel);
}

// ---- the screens of other parts ------------------------------------------

AfterCommand ViewReports(const CardContext& p) {
  p.handlers.printViewReports();
  DrawHelpLine(p);
  return AfterCommand::kStay;
}

AfterCommand LoadUserSet(const CardContext& p) {
  p.handlers.loadUserSet();
  ShowFieldNames(p);
  DrawHelpLine(p);
  return AfterCommand::kStay;
}

AfterCommand PrintUserDefinables(const CardContext& p) {
  p.handlers.printUserDefinables();
  DrawHelpLine(p);
  return AfterCommand::kStay;
}

AfterCommand NameEdit(const CardContext& p) {
  // The menu's own result is passed on, unlike the neighbouring commands, which answer kStay
  // whatever their handler did.
  const AfterCommand after = p.handlers.nameEditMenu(
      {.redrawAfterFieldNames = {},
       .cancelTonesOnFieldChoice = kCardWorkspaceRules.fieldChoiceCancelTones});
  DrawHelpLine(p);
  return after;
}

// ---- the key table --------------------------------------------------------

CardTable& TableOf(const CardContext& c) { return c.cards; }

const KeyTable<CardContext>& CardKeyTable() {
  // Built once, on the first call, and shared from then on. Entries must therefore keep nothing of
  // a particular file; they get the context anew with each command.
  static const KeyTable<CardContext> table = WorkspaceKeys(
      TableOf, kCardWorkspaceRules, AddCards, {
        {key::Alt('C'), Wired(&ScreenHandlers::createReport, CreateReportFromWorkspace)},
        // Viewing a report keeps the card file open (meant).
        {key::Alt('P'), Wired(&ScreenHandlers::printViewReports, ViewReports)},
        {key::Alt('L'), Wired(&ScreenHandlers::loadUserSet, LoadUserSet)},
        {key::Alt('U'), Wired(&ScreenHandlers::printUserDefinables, PrintUserDefinables)},
        {key::Alt('X'), [](const CardContext& p) { return ShellToDos(p, FreeMemory()); }},
        {"C",
         [](const CardContext& p) {
           p.ui.ClearStatusRow(15);
           const AfterCommand after = ChangeFile(p);
           // The help line comes back only while this file stays open.
           if (after != AfterCommand::kLeaveFile) DrawHelpLine(p);
           return after;
         }},
        {"D", DeleteCurrentCard},
        {"E", EditCurrentCard},
        {"F", FindCardCommand},
        {"M", MassEditCommand},
        {"N", Wired(&ScreenHandlers::nameEditMenu, NameEdit)},
        {"S", SortFile},
        {"P",
         [](const CardContext& p) {
           p.ui.ClearStatusRow(15);
           // lastHeadingFile lives in the context and so outlasts the command; that lets a later
           // single-card print continue the list without a second heading.
           PrintOptions(p, p.lastHeadingFile);
           DrawHelpLine(p);
           return AfterCommand::kStay;
         }},
      });
  return table;
}

}  // namespace

AfterCommand Dispatch(const CardContext& p, const std::string& key) {
  return Dispatch(p, CardKeyTable(), key);
}

bool RunCardCommand(const CardContext& p) {
  // ShowCurrentCard is handed over as the function that shows the card again after a command that
  // asks for it.
  return RunOneCommand(p, p.cards, CardKeyTable(), ShowCurrentCard);
}

// Free memory is a parameter, so the refusal depends on the caller's figure: 59999 is below the
// limit. A refusal returns before anything is saved or cleared.
AfterCommand ShellToDos(const CardContext& p, int64_t freeMemory) {
  Ui& ui = p.ui;
  ui.ClearStatusRow(15);
  if (!EnoughMemory(kShellMemoryNeeded, freeMemory)) {
    ui.AlarmTones();
    ui.CenterText(24, "Not enough memory for 'Shell to DOS'.  Press any key...");
    p.con.ShowThinCursor();
    p.con.GetKey();
    DrawHelpLine(p);
    return AfterCommand::kStay;
  }
  ShowWorking(p.ui);
  // The file must be written before Clear empties the table. From there on no card is in memory,
  // which is why the function has to end with kLeaveFile and have the file opened again.
  SaveCardFile(p.disk, p.cards, p.selection.fileName);
  p.steps.saveSettings();
  p.cards.Clear();

  ui.ClearStatusRow(15);
  // All rows are kept before the black window covers them, and are put back once the shell has
  // ended.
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
  // The counterpart of saveSettings above; it comes before the panel is drawn again.
  p.steps.loadSettings();
  ui.RestoreRows(1, kRows, screen);
  ui.WipeBox();
  DrawCardPanel(p);
  return AfterCommand::kLeaveFile;
}

}  // namespace sw
