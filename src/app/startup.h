// Start-up: the checks that the program can run, the screen's preparation,
// the title and the loading of the settings and user-definables.
#pragma once

namespace sw {

class Program;

// Returns only when every check passed; otherwise the program has ended.
void StartupChecks(Program& program);
// Reads SW_USER.DAT and the user-definable set the command line names.
void LoadAtStartup(Program& program);

}  // namespace sw
