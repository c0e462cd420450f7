// Connects the screens that lower layers open through the program's
// handlers (the selection, report creation, the sets workspace, the list
// editors), so that no layer reaches up into another.
#pragma once

namespace sw {

class Program;

void WireScreens(Program& program);

}  // namespace sw
