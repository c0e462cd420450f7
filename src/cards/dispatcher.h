// The card workspace's command keys.
#pragma once

#include <cstdint>
#include <string>

namespace sw {

class Program;

// Runs the command of one key (in capitals; an extended key is character 0
// and its scan code) on the open card file.
void Dispatch(Program& program, const std::string& key);

// Saves the open file, the settings and the user-definables, plays the
// closing sequence and ends the program (QUIT and ALT+Q).
[[noreturn]] void LeaveProgram(Program& program);

// The shell to DOS (ALT+X) with the free memory it may use: below 60000
// bytes it is refused; otherwise the file is saved, an interactive shell
// runs, and the workspace is re-entered afterwards.
void ShellToDos(Program& program, int64_t freeMemory);

}  // namespace sw
