// Reading the settings and the user-definables: at start-up and again when
// the shell to DOS returns.
#pragma once

#include <string>

namespace sw {

class Program;

// "Reading definables..." on row 24 with the thin cursor.
void ShowReadingDefinables(Program& program);
// Reads the collection's limits (SWLIMITS.DAT, the current year by the
// program's clock) into program.limits and returns why the setting was not
// understood, or nothing. Read before the error handler is installed: an
// unreadable setting means classic limits, not a disk-error screen.
std::string ReadCollectionLimits(Program& program);
// That warning on row 24 with the alarm tones for three seconds or until a
// key; nothing for an empty one.
void ShowLimitsWarning(Program& program, const std::string& warning);

// Reads SW_USER.DAT and the user-definable set the command line names.
void LoadAtStartup(Program& program);

}  // namespace sw
