// Reading the settings and the user-definables: at start-up and again when
// the shell to DOS returns.
#pragma once

namespace sw {

class Program;

// "Reading definables..." on row 24 with the thin cursor.
void ShowReadingDefinables(Program& program);
// Reads SW_USER.DAT and the user-definable set the command line names.
void LoadAtStartup(Program& program);

}  // namespace sw
