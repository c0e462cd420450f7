#include "app/main_flow.h"

#include "app/error_handler.h"
#include "workspace/orderly_end.h"
#include "workspace/program.h"
#include "app/startup.h"
#include "app/contexts.h"
#include "cards/card_workspace.h"
#include "sets/sets_workspace.h"
#include "workspace/workspace_screen.h"
#include "text/convert.h"
#include "platform/failure.h"
#include "workspace/file_info.h"
#include "workspace/settings_loading.h"

namespace sw {

namespace {

// Runs the selection screens until they give a data file; a report request
// runs report creation and asks again.
void SelectionLoop(Program& p) {
  p.flags.inSelection = true;
  while (true) {
    p.selectDataFile(p);
    if (!p.selection.IsReportRequest()) return;
    if (p.createReport) p.createReport(p);
  }
}

}  // namespace

void EnterWorkspace(Program& p) {
  ShowFileTitle(ViewOf(p));
  p.cards.totalValue = 0;
  p.cards.changed = false;
  if (p.selection.isSetFile)
    EnterSetsWorkspace(SetContextOf(p));
  else
    EnterCardWorkspace(CardContextOf(p));
  p.flags.reentry = false;
  p.flags.inSelection = false;
  DrawHelpLine(ViewOf(p));
}

void WorkspaceLoop(Program& p) {
  bool drain = true;
  while (true) {
    try {
      if (p.flags.reentry) {
        EnterWorkspace(p);
        drain = true;
      }
      if (drain) p.con.DrainKeys();
      drain = true;
      if (p.selection.isSetFile)
        RunSetsWorkspace(SetContextOf(p));
      else
        RunCardWorkspace(CardContextOf(p));
    } catch (const ResumeWorkspace&) {
      drain = false;  // keys typed ahead stay waiting
    }
  }
}

void Main(Program& p) {
  p.flags.reentry = false;
  const std::string limitsWarning = ReadCollectionLimits(p);
  InstallErrorHandler(p);
  try {
    StartupChecks(p, limitsWarning);
  } catch (const ResumeWorkspace&) {
    // A settings or set file went missing before there was anything to
    // resume: the handler has told the user; end without touching a file.
    throw ProgramEnd(1, "File missing (see page 15 of your manual).");
  } catch (const ResumeSelection&) {
    throw ProgramEnd(1, "File missing (see page 15 of your manual).");
  }
  p.startupRows = p.ui.SaveRows(2, 23);
  while (true) {
    try {
      SelectionLoop(p);
      p.ui.ClearStatusRow(15);
      p.ui.RestoreRows(2, 23, p.startupRows);
      DrawMenu(ViewOf(p));
      if (!p.selection.isSetFile) DrawCardPanel(ViewOf(p));
      EnterWorkspace(p);
      WorkspaceLoop(p);
    } catch (const ResumeSelection&) {
      // back to the selection screens
    }
  }
}

int RunProgram(Program& p, std::string* farewell) {
  try {
    Main(p);
  } catch (const HangupRequested& hangup) {
    // The terminal is gone: keep every change and stop, asking nobody.
    p.disk.SetFailureHandler(nullptr);
    SaveOpenFileQuietly(p);
    try {
      SaveSettingsAndDefinables(p);
    } catch (...) {
    }
    return hangup.status();
  } catch (const ProgramEnd& end) {
    p.disk.CloseAll();
    if (farewell != nullptr) *farewell = end.message();
    return end.status();
  }
}

}  // namespace sw
