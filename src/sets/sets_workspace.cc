#include "sets/sets_workspace.h"

#include <functional>
#include <vector>

#include "workspace/command_loop.h"
#include "workspace/orderly_end.h"
#include "workspace/program.h"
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
void LeaveForReports(Program& p, const std::function<void(Program&)>& screen) {
  LeaveForReport(p, p.sets, screen, kSetsWorkspaceRules.reportRunsWithReentry, DrawSetsWindow);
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

// "C": another file. A new set file or a card file ends the open cycle
// (flags.reentry); with a card file the main flow takes over.
void ChangeFileCommand(Program& p) {
  const std::string oldName = p.selection.fileName;
  ChangeSetFile(p);
  if (p.editor.cancelled || p.selection.fileName == oldName) {
    DrawSetsWindow(p);
    p.selection.isSetFile = true;
    p.flags.redisplay = true;
    p.flags.reentry = false;
    DrawHelpLine(p);
    return;
  }
  if (p.selection.isSetFile) DrawSetsWindow(p);
  ShowWorking(p.ui);
  SaveSetFile(p.disk, p.sets, oldName);
  RecordLeftFile(p, p.sets, oldName);
  p.sets.changed = false;
  p.ui.ClearStatusRow(15);
  BlankFileInfo(p);
  p.sets.totalValue = 0;
  p.flags.reentry = true;
  if (!p.selection.isSetFile) {
    p.sets.Clear();
    DrawCardPanel(p);
    return;
  }
  ShowFileTitle(p);
}

void NameEditCommand(Program& p) {
  // The sets screen has no card panel: the field names are edited on one
  // drawn over it, and the SETs window comes back afterwards.
  p.nameEditMenu(p, {.redrawAfterFieldNames =
                         [](Program& q) {
                           DrawSetsWindow(q);
                           q.flags.redisplay = true;
                         },
                     .cancelTonesOnFieldChoice = kSetsWorkspaceRules.fieldChoiceCancelTones});
  DrawHelpLine(p);
}

// ---- the key table ---------------------------------------------------------

const KeyTable& SetKeyTable() {
  static const KeyTable table = WorkspaceKeys(
      &Program::sets, kSetsWorkspaceRules, AddSets, {
        {"C", ChangeFileCommand},
        {"D", DeleteCurrentSet},
        {"E", EditCurrentSet},
        {"F", FindSetCommand},
        {"N", Wired(&Program::nameEditMenu, NameEditCommand)},
        {"P",
         [](Program& p) {
           p.ui.ClearStatusRow(15);
           PrintSetOptions(p, p.sets.current, p.sets.Count());
           DrawHelpLine(p);
         }},
        {"S", SortSetFile},
        {key::Alt('C'), [](Program& p) { LeaveForReports(p, p.createReport); }},
        {key::Alt('P'), [](Program& p) { LeaveForReports(p, p.printViewReports); }},
      });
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

// Runs one command per key until a command ends the open cycle. Keys typed
// ahead are dropped before each, also after a failure (meant: the card
// workspace keeps them after a failure).
void CommandLoop(Program& p) {
  const std::string openName = p.selection.fileName;
  while (true) {
    try {
      p.con.DrainKeys();
      if (!RunOneCommand(p, p.sets, SetKeyTable(), ShowCurrentSet)) return;
    } catch (const ResumeWorkspace&) {
      if (!ResumeAfterFailure(p, openName)) return;
    }
  }
}

}  // namespace

bool RunSetCommand(Program& p, const std::string& key) {
  p.flags.reentry = false;  // as each open cycle starts
  Dispatch(p, SetKeyTable(), key);
  return !p.flags.reentry;
}

void RunSetsWorkspace(Program& p) {
  DrawSetsWindow(p);
  p.sets.totalValue = 0;
  do {
    OpenCycle(p);
    CommandLoop(p);
  } while (p.selection.isSetFile);
}

void SaveOpenSetFile(Program& p) {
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
