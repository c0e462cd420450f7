// The workspace screen both workspaces share: the command menu, the card
// panel's frame and labels, the File Info frame with its key hints, and the
// help line on row 24.
#pragma once

#include <array>
#include <string>

#include "data/collection_limits.h"
#include "data/selection.h"
#include "data/userdefs_file.h"
#include "screen/ui.h"

namespace sw {

// What the workspace screen shows: the selection's file, the names of the
// user fields and the years the collection keeps.
struct WorkspaceView {
  Console& con;
  Ui& ui;
  const Selection& selection;
  const UserDefinables& defs;
  const CollectionLimits& limits;
};

// The names of the three user fields of the current user-definable set.
std::array<std::string, 3> FieldNames(const WorkspaceView& view);

// The menu, the File Info frame and the key hint box (once per entry).
void DrawMenu(const WorkspaceView& view);
// The card panel frame and its labels; not drawn for a set file.
void DrawCardPanel(const WorkspaceView& view);
// The three user-field names of the card panel, right-aligned.
void ShowFieldNames(const WorkspaceView& view);
// The Mass EDIT $ item of the menu: lit where the workspace offers it,
// dimmed over a set file.
void DrawMassEditItem(const WorkspaceView& view, bool available);
// The ALT-key help line on row 24.
void DrawHelpLine(const WorkspaceView& view);
// The card-type title and the YEAR value of the File Info panel.
void ShowFileTitle(const WorkspaceView& view);

}  // namespace sw
