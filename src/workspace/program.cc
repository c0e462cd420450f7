/*
 * Builds the program's state around the platform services and hands it out in smaller parts:
 * handlers, steps, the workspace context and the view. The closures made here refer back to the
 * Program, so it must outlive them and stay where it is.
 */
#include "workspace/program.h"

#include "text/convert.h"
#include "workspace/orderly_end.h"
#include "workspace/settings_loading.h"

namespace sw {

Program::Program(Services services, std::string commandLine)
    : con(services.console),
      sound(services.sound),
      printer(services.printer),
      disk(services.disk),
      shell(services.shell),
      clock(services.console.clock()),
      ui(services.console, services.sound, UpperCase(commandLine)) {}

namespace {

// A handler of the program as a screen of no arguments; empty when the
// program has none.
std::function<void()> Bound(Program& p, const std::function<void(Program&)>& handler) {
  if (!handler) return {};
  // Holds the handler by reference, so it must be a member of the program and not a temporary; a
  // later call runs whatever the member then holds.
  return [&p, &handler] { handler(p); };
}

}  // namespace

ScreenHandlers HandlersOf(Program& p) {
  ScreenHandlers handlers{
      .selectDataFile = Bound(p, p.selectDataFile),
      .createReport = Bound(p, p.createReport),
      .printViewReports = Bound(p, p.printViewReports),
      .loadUserSet = Bound(p, p.loadUserSet),
      .printUserDefinables = Bound(p, p.printUserDefinables),
      .editCardTypes = Bound(p, p.editCardTypes),
      .editManufacturers = Bound(p, p.editManufacturers),
      .nameEditMenu = {},
  };
  // Bound doesn't fit here, since this handler takes options and returns what the screen must do
  // next.
  if (p.nameEditMenu)
    handlers.nameEditMenu = [&p](const NameEditOptions& options) {
      return p.nameEditMenu(p, options);
    };
  return handlers;
}

ProgramSteps StepsOf(Program& p) {
  return ProgramSteps{
      .saveSettings = [&p] { SaveSettingsAndDefinables(p); },
      .loadSettings = [&p] { LoadAtStartup(p); },
      .finish = [&p] { FinishProgram(p); },
  };
}

// Handlers and steps are built anew on each call. One still empty at that moment stays empty in
// this context, so the screens must be wired first.
WorkspaceContext WorkspaceContextOf(Program& p) {
  return WorkspaceContext{p.con,       p.ui,     p.disk, p.printer,
                          p.selection, p.editor, p.defs, p.limits,
                          p.flags,     p.historyFailureSaid, p.startupRows,
                          HandlersOf(p), StepsOf(p)};
}

WorkspaceView ViewOf(Program& p) { return {p.con, p.ui, p.selection, p.defs, p.limits}; }

}  // namespace sw
