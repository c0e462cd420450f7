// What the user-definables screens work on: the screen, the disk and the
// printer, the clock of the printed sheet, the user-definables themselves,
// and the selection the card panel is drawn for when it opens over
// another screen.
#pragma once

#include "data/collection_limits.h"
#include "data/selection.h"
#include "data/userdefs_file.h"
#include "platform/clock.h"
#include "platform/disk.h"
#include "platform/printer.h"
#include "screen/console.h"
#include "screen/ui.h"
#include "widgets/editor_flags.h"
#include "workspace/workspace_screen.h"

namespace sw {

struct UserDefsContext {
  Console& con;
  Ui& ui;
  DiskServices& disk;
  Printer& printer;
  Clock& clock;
  EditorFlags& editor;
  UserDefinables& defs;
  const Selection& selection;
  const CollectionLimits& limits;

  operator WorkspaceView() const { return {con, ui, selection, defs, limits}; }
};

}  // namespace sw
