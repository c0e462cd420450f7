// Connects the screens through the program's handlers (the selection,
// report creation and viewing, the sets workspace, the user-definables
// screens, the closing logo): the screens of one level never include each
// other, and nothing below the top includes it.
#pragma once

namespace sw {

class Program;

void WireScreens(Program& program);

}  // namespace sw
