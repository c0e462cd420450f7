// What a screen of a workspace is handed instead of the whole program: the
// services and the state it touches, by name, and the screens of other
// parts it may open. The program builds these where it is put together
// (app/contexts.cc); a test builds them from its own program.
#pragma once

#include <functional>
#include <string>

#include "data/collection_limits.h"
#include "data/selection.h"
#include "data/userdefs_file.h"
#include "platform/disk.h"
#include "platform/printer.h"
#include "screen/console.h"
#include "screen/ui.h"
#include "widgets/editor_flags.h"
#include "workspace/after_command.h"
#include "workspace/workspace_screen.h"

namespace sw {

// Where the program stands.
struct WorkspaceFlags {
  // The workspace was left and its file (or the selection's new one) is
  // entered again; the selection screens run from inside a workspace.
  bool reentry = false;
  bool inSelection = false;  // the selection screens are running
};

// How the NAME/EDIT menu fits the screen it is opened over.
struct NameEditOptions {
  // Empty where the card panel is on the screen and the field names are
  // edited in it. Otherwise the panel is drawn over the screen for the
  // editing, and this redraws the screen afterwards.
  std::function<void()> redrawAfterFieldNames;
  // Whether [ESC] at the field-choice line of the window data sounds the
  // cancel tones (it is silent over the sets screen).
  bool cancelTonesOnFieldChoice = true;
};

// The screens of other parts a screen may open. One the program was put
// together without is empty, and its key is refused.
struct ScreenHandlers {
  std::function<void()> selectDataFile;   // fills the selection
  std::function<void()> createReport;     // ALT+C
  std::function<void()> printViewReports; // ALT+P
  std::function<void()> loadUserSet;      // ALT+L
  std::function<void()> printUserDefinables;  // ALT+U
  std::function<void()> editCardTypes;        // ALT+E in the card-type list
  std::function<void()> editManufacturers;    // ALT+E in a manufacturer list
  // "N"; kRedisplay when the screen beneath was drawn again.
  std::function<AfterCommand(const NameEditOptions&)> nameEditMenu;
};

// The program's own steps a workspace takes; always there.
struct ProgramSteps {
  std::function<void()> saveSettings;  // the settings and the user-definables written
  std::function<void()> loadSettings;  // read again, as at start-up
  std::function<void()> finish;        // the closing sequence; ends with ProgramEnd
};

// What the engine of both workspaces works on: the screen, the disk and
// the printer, the selection and the user-definables, where the program
// stands, and the screens and steps a command may reach.
struct WorkspaceContext {
  Console& con;
  Ui& ui;
  DiskServices& disk;
  Printer& printer;
  Selection& selection;
  EditorFlags& editor;
  UserDefinables& defs;
  const CollectionLimits& limits;
  WorkspaceFlags& flags;
  // A value history line could not be written and row 24 said so: said
  // once a run.
  bool& historyFailureSaid;
  const ScreenSave& startupRows;  // rows 2 to 23 as start-up left them
  ScreenHandlers handlers;
  ProgramSteps steps;

  operator WorkspaceView() const { return {con, ui, selection, defs, limits}; }
};

}  // namespace sw
