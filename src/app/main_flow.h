// The program's spine: start-up, the selection loop, and the workspace of
// the selection's file: the card workspace or the sets workspace, each
// entered and run the same way, one after the other as the file changes.
#pragma once

#include <string>

namespace sw {

class Program;

// Runs the program until it ends; the end is a ProgramEnd exception.
[[noreturn]] void Main(Program& program);
// Opens the selection's file and draws what belongs to it (step W): the
// file title, the workspace's own entry, the help line.
void EnterWorkspace(Program& program);
// Runs the workspace of the selection's file, handed its context; when its
// file is left the selection's file is entered again, whichever kind it is.
[[noreturn]] void WorkspaceLoop(Program& program);
// Runs Main and turns its end into an exit status; a hangup saves first.
// The message the end left for the user goes into `farewell`.
int RunProgram(Program& program, std::string* farewell = nullptr);

}  // namespace sw
