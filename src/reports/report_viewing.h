// Printing and viewing stored reports: the list of the report index, then
// the chosen report shown through the user's viewer program or printed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sw {

class Program;

// The ALT+P command. Leaves rows 3 to 23 as it found them and row 24 cleared.
void PrintViewReports(Program& program);

// The text as one word for /bin/sh, in single quotes whatever it holds.
std::string ShellQuote(std::string_view text);

// Whether a program of this name can be run (a name with a "/" is a path).
using ProgramLookup = std::function<bool(const std::string& name)>;
// Looks the name up on $PATH.
bool ProgramOnPath(const std::string& name);

// The shell command that shows a report file: the viewer, a blank and the
// file name, quoted (the viewer only when it holds more than letters,
// digits and ._-/+).
// The viewer setting is kept in capitals while Linux names are mostly small
// letters, so it is looked up as given, then in small letters; when neither
// is found the file goes to $PAGER, else to less.
std::string ViewerCommandLine(std::string_view viewer, std::string_view reportFile,
                              const ProgramLookup& canRun, const char* pager);

}  // namespace sw
