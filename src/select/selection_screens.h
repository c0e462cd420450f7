// The welcome screen's choice of card type, manufacturer and year, which
// names the data file to work on. The same screens serve Change File.
#pragma once

namespace sw {

struct SelectContext;

// Runs the selection. On return either `selection` names the chosen file,
// or its manufacturer is the report marker (a report was asked for), or
// (called from a workspace) editor.cancelled is set and the caller keeps
// its file. Esc at the card types at start-up ends the program.
void SelectDataFile(const SelectContext& context);

}  // namespace sw
