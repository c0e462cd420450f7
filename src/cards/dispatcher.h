// The card workspace's command keys.
#pragma once

#include <string>

namespace sw {

class Program;

// Runs the command of one key (in capitals; an extended key is character 0
// and its scan code) on the open card file.
void Dispatch(Program& program, const std::string& key);

// Saves the open file, the settings and the user-definables, plays the
// closing sequence and ends the program (QUIT and ALT+Q).
[[noreturn]] void LeaveProgram(Program& program);

}  // namespace sw
