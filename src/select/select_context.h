// What the selection screens work on: the screen and its tones, the disk
// the files are looked for on, the selection they fill, the lists they
// pick from, the screens their ALT keys open and the program's end that
// [ESC] at start-up takes.
#pragma once

#include "data/collection_limits.h"
#include "data/selection.h"
#include "data/userdefs_file.h"
#include "platform/disk.h"
#include "platform/sound.h"
#include "screen/console.h"
#include "screen/ui.h"
#include "widgets/editor_flags.h"
#include "workspace/contexts.h"

namespace sw {

struct SelectContext {
  Console& con;
  Ui& ui;
  Sound& sound;
  DiskServices& disk;
  Selection& selection;
  EditorFlags& editor;
  UserDefinables& defs;
  const CollectionLimits& limits;
  // Run from a workspace (Change FILE): [ESC] cancels instead of ending the
  // program.
  bool fromWorkspace;
  ScreenHandlers handlers;  // the list editors, the set screen, the reports
  ProgramSteps steps;       // the settings saved and the end, after [ESC] at start-up
};

}  // namespace sw
