// Start-up: the checks that the program can run, the screen's preparation,
// the title and the loading of the settings and user-definables.
#pragma once

#include <string>

#include "workspace/settings_loading.h"

namespace sw {

class Program;

// Returns only when every check passed; otherwise the program has ended.
// A warning of the limits setting is shown once the title is up.
void StartupChecks(Program& program, const std::string& limitsWarning = {});

}  // namespace sw
