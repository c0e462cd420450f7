#include "sets/sets_workspace.h"

#include <functional>
#include <vector>

#include "workspace/command_loop.h"
#include "sets/set_context.h"
#include "workspace/value_history_lines.h"
#include "workspace/workspace_screen.h"
#include "text/convert.h"
#include "data/naming.h"
#include "platform/failure.h"
#include "workspace/file_info.h"
#include "sets/set_change_file.h"
#include "sets/set_find_sort.h"
#include "sets/set_form.h"
#include "sets/set_print.h"

namespace sw {

namespace {

// ALT+C and ALT+P: the file is saved and closed while the report screen
// runs, then opened again (meant: the card workspace keeps its file open
// for ALT+P).
AfterCommand LeaveForReports(const SetContext& p, const std::function<void()>& screen) {
  return LeaveForReport(p, p.sets, screen, kSetsWorkspaceRules.reportRunsWithReentry,
                        DrawSetsWindow);
}

// Blanks the old file's title, position, count and total in File Info.
void BlankFileInfo(const SetContext& p) {
  p.con.HideCursor();
  p.con.SetColor(15, p.ui.Scheme().panelBackground);
  p.con.PrintAt(9, 60, std::string(17, ' '));
  p.con.PrintAt(11, 69, std::string(5, ' '));
  p.con.PrintAt(12, 69, std::string(5, ' '));
  p.con.PrintAt(13, 69, std::string(8, ' '));
}

// "C": another file. A new set file or a card file ends the open cycle
// (kLeaveFile); with a card file the main flow takes over.
AfterCommand ChangeFileCommand(const SetContext& p) {
  const std::string oldName = p.selection.fileName;
  ChangeSetFile(p);
  if (p.editor.cancelled || p.selection.fileName == oldName) {
    DrawSetsWindow(p);
    p.selection.isSetFile = true;
    p.flags.reentry = false;
    DrawHelpLine(p);
    return AfterCommand::kRedisplay;
  }
  if (p.selection.isSetFile) DrawSetsWindow(p);
  ShowWorking(p.ui);
  SaveSetFile(p.disk, p.sets, oldName);
  RecordLeftFile(p, p.sets, oldName);
  p.sets.changed = false;
  p.ui.ClearStatusRow(15);
  BlankFileInfo(p);
  p.sets.totalValue = 0;
  if (!p.selection.isSetFile) {
    p.sets.Clear();
    DrawCardPanel(p);
    return AfterCommand::kLeaveFile;
  }
  ShowFileTitle(p);
  return AfterCommand::kLeaveFile;
}

AfterCommand NameEditCommand(const SetContext& p) {
  // The sets screen has no card panel: the field names are edited on one
  // drawn over it, and the SETs window comes back afterwards.
  const AfterCommand after = p.handlers.nameEditMenu(
      {.redrawAfterFieldNames = [&p] { DrawSetsWindow(p); },
       .cancelTonesOnFieldChoice = kSetsWorkspaceRules.fieldChoiceCancelTones});
  DrawHelpLine(p);
  return after;
}

// ---- the key table ---------------------------------------------------------

SetTable& TableOf(const SetContext& c) { return c.sets; }

const KeyTable<SetContext>& SetKeyTable() {
  static const KeyTable<SetContext> table = WorkspaceKeys(
      TableOf, kSetsWorkspaceRules, AddSets, {
        {"C", ChangeFileCommand},
        {"D", DeleteCurrentSet},
        {"E", EditCurrentSet},
        {"F", FindSetCommand},
        {"N", Wired(&ScreenHandlers::nameEditMenu, NameEditCommand)},
        {"P",
         [](const SetContext& p) {
           p.ui.ClearStatusRow(15);
           PrintSetOptions(p, p.sets.current, p.sets.Count());
           DrawHelpLine(p);
           return AfterCommand::kStay;
         }},
        {"S", SortSetFile},
        {key::Alt('C'),
         [](const SetContext& p) { return LeaveForReports(p, p.handlers.createReport); }},
        {key::Alt('P'),
         [](const SetContext& p) { return LeaveForReports(p, p.handlers.printViewReports); }},
      });
  return table;
}

// ---- the open cycle --------------------------------------------------------

void OpenCycle(const SetContext& p) {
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
bool ResumeAfterFailure(const SetContext& p, const std::string& openName) {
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

// Runs one command per key until a command ends the open cycle. Keys typed
// ahead are dropped before each, also after a failure (meant: the card
// workspace keeps them after a failure).
void CommandLoop(const SetContext& p) {
  const std::string openName = p.selection.fileName;
  while (true) {
    try {
      p.con.DrainKeys();
      if (!RunOneCommand(p, p.sets, SetKeyTable(), ShowCurrentSet)) {
        p.flags.reentry = true;
        return;
      }
    } catch (const ResumeWorkspace&) {
      if (!ResumeAfterFailure(p, openName)) return;
    }
  }
}

}  // namespace

AfterCommand RunSetCommand(const SetContext& p, const std::string& key) {
  p.flags.reentry = false;  // as each open cycle starts
  return Dispatch(p, SetKeyTable(), key);
}

void EnterSetsWorkspace(const SetContext& p) { DrawMassEditItem(p, false); }

void RunSetsWorkspace(const SetContext& p) {
  DrawSetsWindow(p);
  p.sets.totalValue = 0;
  do {
    OpenCycle(p);
    CommandLoop(p);
  } while (p.selection.isSetFile);
}

void SaveOpenSetFile(const SetContext& p) {
  // The table belongs to the set file open as file 1, whatever the
  // selection holds by now (Change FILE may be half way through).
  if (!p.disk.IsOpen(1)) return;
  const std::string name = p.disk.OpenName(1);
  if (!IsSetFileName(name)) return;
  try {
    SaveSetFile(p.disk, p.sets, name);
    RecordLeftFile(p, p.sets, name, false);
  } catch (...) {
    // The program is stopping: what could not be written leaves the old
    // file as it was.
  }
}

}  // namespace sw
