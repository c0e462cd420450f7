// The card workspace screen: the command menu, the card panel, the File
// Info panel with its key hints, and the help line on row 24.
#pragma once

namespace sw {

class Program;

// The menu, the File Info frame and the key hint box (once per entry).
void DrawMenu(Program& program);
// The card panel frame and its labels; not drawn for a set file.
void DrawCardPanel(Program& program);
// The three user-field names of the card panel, right-aligned.
void ShowFieldNames(Program& program);
// The card at a position, and the Record and Total values.
void ShowCard(Program& program, int position, int count);
// Blanks the card fields for a new card or a search form.
void ClearCard(Program& program);
// The ALT-key help line on row 24.
void DrawHelpLine(Program& program);
// The card-type title and the YEAR value of the File Info panel.
void ShowFileTitle(Program& program);

}  // namespace sw
