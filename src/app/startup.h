// Start-up: the checks that the program can run, the screen's preparation,
// the title and the loading of the settings and user-definables.
#pragma once

#include "workspace/settings_loading.h"

namespace sw {

class Program;

// Returns only when every check passed; otherwise the program has ended.
void StartupChecks(Program& program);

}  // namespace sw
