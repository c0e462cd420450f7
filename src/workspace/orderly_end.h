// The orderly end of the program: QUIT, ALT+Q, Esc at the first selection
// stage and a full directory all finish here.
#pragma once

namespace sw {

class Program;

// Writes SW_USER.DAT and the current user-definable set back.
void SaveSettingsAndDefinables(Program& program);
// Saves the open card or set file when its table holds changes, telling
// nobody and asking nobody: the program is ending by a hangup or a failure.
// What cannot be written stays as the file was; what was saved gets its
// value history line.
void SaveOpenFileQuietly(Program& program);
// The closing animation (program.farewell), then colour 7 on 0 and the end
// of the program.
[[noreturn]] void FinishProgram(Program& program);

}  // namespace sw
