// Printing and viewing stored reports: the list of the report index, then
// the chosen report shown through the user's viewer program or printed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sw {

struct ReportShelfContext;

// The ALT+P command. Leaves rows 3 to 23 as it found them and row 24 cleared.
void PrintViewReports(const ReportShelfContext& context);

// The text as one word for /bin/sh, in single quotes whatever it holds.
std::string ShellQuote(std::string_view text);

// Whether a program of this name can be run (a name with a "/" is a path);
// ProgramOnPath of platform/shell.h looks on $PATH.
using ProgramLookup = std::function<bool(const std::string& name)>;

// The viewer name a new collection starts with.
inline constexpr char kDefaultViewer[] = "VIEW";

// The program that shows reports for the viewer setting, or the empty text
// for the pager. The default name VIEW stands for the pager unless a
// program named exactly VIEW is found. Any other name, and VIEW given on the
// command line, is looked up as given, then in small letters (the setting is
// kept in capitals while Linux names are mostly small).
std::string FindViewer(std::string_view viewer, bool namedOnCommandLine,
                       const ProgramLookup& canRun);

// The system pager: $PAGER as set (it may carry options), else less, else
// more.
std::string PagerCommand(const char* pager, const ProgramLookup& canRun);

// The shell command that shows a report file: the program (quoted unless it
// holds only letters, digits and ._-/+), or the pager when it is empty, a
// blank and the quoted file name.
std::string ViewerCommandLine(std::string_view program, std::string_view reportFile,
                              std::string_view pager);

}  // namespace sw
