// The program's spine: start-up, the selection loop, the entry into the
// card workspace and the workspace's key loop.
#pragma once

#include <string>

namespace sw {

class Program;

// Runs the program until it ends; the end is a ProgramEnd exception.
[[noreturn]] void Main(Program& program);
// Opens the selection's file and draws what belongs to it (step W).
void EnterWorkspace(Program& program);
// Reads one key after another and hands it to the dispatcher.
[[noreturn]] void WorkspaceLoop(Program& program);
// Runs Main and turns its end into an exit status; a hangup saves first.
// The message the end left for the user goes into `farewell`.
int RunProgram(Program& program, std::string* farewell = nullptr);

}  // namespace sw
