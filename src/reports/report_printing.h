// The printed copy of a report file, in pages of 54 report lines.
#pragma once

#include <string>
#include <vector>

#include "screen/console.h"
#include "platform/printer.h"

namespace sw {

inline constexpr int kReportLinesPerPage = 54;

// Sends the lines in pages: 54 report lines, an empty line, the page line
// (37 blanks, "Page" and the number) and a form feed. The last page is
// filled out with empty lines to the same length; its form feed follows
// only when `feedAfterLastPage` (a full last page always has its own).
// Esc, polled before each line, stops the copy and drops the job: returns
// false.
bool PrintReportPages(Console& con, Printer& printer, const std::vector<std::string>& lines,
                      bool feedAfterLastPage);

}  // namespace sw
