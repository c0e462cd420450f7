// The workspace screen both workspaces share: the command menu, the card
// panel's frame and labels, the File Info frame with its key hints, and the
// help line on row 24.
#pragma once

#include <array>
#include <string>

namespace sw {

class Program;

// The names of the three user fields of the current user-definable set.
std::array<std::string, 3> FieldNames(Program& program);

// The menu, the File Info frame and the key hint box (once per entry).
void DrawMenu(Program& program);
// The card panel frame and its labels; not drawn for a set file.
void DrawCardPanel(Program& program);
// The three user-field names of the card panel, right-aligned.
void ShowFieldNames(Program& program);
// The ALT-key help line on row 24.
void DrawHelpLine(Program& program);
// The card-type title and the YEAR value of the File Info panel.
void ShowFileTitle(Program& program);

}  // namespace sw
