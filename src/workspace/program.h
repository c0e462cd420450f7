// The program-wide state: the platform services, the screen toolkit, the
// selection, the open file's table and the workspace flags. Every
// screen is handed the part of it it works on (a context); tests build as
// many programs as they like.
#pragma once

#include <functional>
#include <string>

#include "platform/clock.h"
#include "screen/console.h"
#include "platform/disk.h"
#include "platform/printer.h"
#include "platform/shell.h"
#include "platform/sound.h"
#include "screen/ui.h"
#include "data/viewer_trust.h"
#include "data/card_file.h"
#include "data/collection_limits.h"
#include "data/selection.h"
#include "data/set_file.h"
#include "workspace/contexts.h"
#include "workspace/record_table.h"
#include "data/userdefs_file.h"
#include "widgets/editor_flags.h"

namespace sw {

struct Services {
  Console& console;
  Sound& sound;
  Printer& printer;
  DiskServices& disk;
  Shell& shell;
};


class Program {
 public:
  Program(Services services, std::string commandLine);

  Console& con;
  Sound& sound;
  Printer& printer;
  DiskServices& disk;
  Shell& shell;
  Clock& clock;
  Ui ui;

  // The years of the card files and the cards a file holds, read from the
  // collection at start-up: every screen takes them from here.
  CollectionLimits limits;
  Selection selection;
  CardTable cards;
  SetTable sets;
  UserDefinables defs;
  UserSettings settings;
  bool definablesLoaded = false;  // only what was read is ever written back
  // The report viewer was named by /VIEW= on this run's command line, not
  // only read from the collection's settings file.
  bool viewerNamedOnCommandLine = false;
  ViewerTrust viewerTrust;
  WorkspaceFlags flags;
  EditorFlags editor;
  ScreenSave startupRows;  // rows 2 to 23 as start-up left them
  bool handlingFailure = false;
  // A value history line could not be written and row 24 said so: said
  // once a run.
  bool historyFailureSaid = false;
  // The files whose list headings the single-card and the single-set print
  // printed last: the paper keeps them for the whole run.
  std::string lastHeadingFile;
  std::string lastSetHeadingFile;

  // The screens of the level above, wired in by the program's set-up
  // (app/wiring.cc): the workspaces and the other screens meet only here,
  // each screen handed the context of its own (app/contexts.h).
  std::function<void(Program&)> selectDataFile;   // fills `selection`
  std::function<void(Program&)> createReport;     // after a report request, ALT+C
  std::function<void(Program&)> saveOpenSetFile;  // on a hangup
  // "N"; kRedisplay when the screen beneath was drawn again.
  std::function<AfterCommand(Program&, const NameEditOptions&)> nameEditMenu;
  std::function<void(Program&)> printUserDefinables;                   // ALT+U
  // What the pick lists open on ALT+E, ALT+L and ALT+P.
  std::function<void(Program&)> editCardTypes;
  std::function<void(Program&)> editManufacturers;
  std::function<void(Program&)> loadUserSet;
  std::function<void(Program&)> printViewReports;
  // The closing animation of the orderly end.
  std::function<void(Ui&)> farewell;
};

// The handlers above as screens of no arguments, each empty where the
// program has none; the program's own steps (the settings, the end).
ScreenHandlers HandlersOf(Program& program);
ProgramSteps StepsOf(Program& program);
// The engine's view of the program, with the handlers above as screens a
// command may open and the program's own steps (the settings, the end).
WorkspaceContext WorkspaceContextOf(Program& program);
// What the workspace screen is drawn from.
WorkspaceView ViewOf(Program& program);

}  // namespace sw
