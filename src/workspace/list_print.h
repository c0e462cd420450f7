// Printing the open file as a list, for both workspaces: the PRINT Options
// window with its range dialogue, the printer question on row 24, the
// single-record print that continues one list on the paper, and the paged
// print of a range with its grand total. The record type gives the lines.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sw {

class Program;

inline constexpr int kPrintPageLines = 54;

// What the PRINT Options window asked for.
struct PrintRequest {
  enum Kind { kNothing, kOne, kRange } kind = kNothing;
  int first = 0;  // a range: first < last, both within 1..count
  int last = 0;
};

// The "P" window: T)opCard, R)ange of Cards, A)ll Cards or [ESC]. A file of
// one record prints it alone, whatever was asked.
PrintRequest AskWhatToPrint(Program& program, int count);

// The lines a list is printed with.
struct ListLayout {
  std::vector<std::string> heading;  // five lines: banner, empty line, rule, header, rule
  // A record's line; the first line of a print carries the "$" signs.
  std::function<std::string(int position, bool firstLine)> line;
  // The grand total of positions first..last.
  std::function<std::string(int first, int last)> totalLine;
};

// One record as a line of the running list after the printer is ready:
// the heading comes first only when the file differs from `lastHeadingFile`.
void PrintOneRecord(Program& program, const ListLayout& layout, std::string& lastHeadingFile,
                    int position);

// Positions first..last after the range is confirmed and the printer is
// ready, 54 lines a page with a page foot, then the rule, the grand total
// and the last page filled to its foot. [ESC] between lines stops at once.
void PrintRecordRange(Program& program, const ListLayout& layout, int first, int last);

}  // namespace sw
