// Printing the open file as a list, for both workspaces: the PRINT Options
// window with its range dialogue, the printer question on row 24, the
// single-record print that continues one list on the paper, and the paged
// print of a range with its grand total. The record type gives the lines.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "workspace/contexts.h"
#include "workspace/record_table.h"

namespace sw {

inline constexpr int kPrintPageLines = 54;

// What the PRINT Options window asked for.
struct PrintRequest {
  enum Kind { kNothing, kOne, kRange } kind = kNothing;
  int first = 0;  // a range: first < last, both within 1..count
  int last = 0;
};

// The "P" window: T)opCard, R)ange of Cards, A)ll Cards or [ESC]. A file of
// one record prints it alone, whatever was asked.
PrintRequest AskWhatToPrint(const WorkspaceContext& workspace, int count);

// The lines a list of records is printed with.
template <class Record>
struct ListLayout {
  std::vector<std::string> heading;  // five lines: banner, empty line, rule, header, rule
  // A record's line; the first line of a print carries the "$" signs.
  std::function<std::string(const Record&, bool firstLine)> line;
  // The grand total line of the quantities and of quantity times high value.
  std::function<std::string(long quantity, double value)> totalLine;
};

// Asks on row 24 for the printer; false (with the cancel tones) on Esc.
bool PrinterReady(const WorkspaceContext& workspace);
// The window asking to confirm a range, closed again before printing.
bool RangeReady(const WorkspaceContext& workspace, int first, int last);
// "PRINTING - Press [ESC] to cancel..." on row 24 and the heading printed.
void StartListPrint(const WorkspaceContext& workspace, const std::vector<std::string>& heading);
// True (and the job ended) when [ESC] was pressed while printing; other
// keys pressed meanwhile are dropped.
bool PrintCancelled(const WorkspaceContext& workspace);
// The page foot: an empty line, the page number and a form feed.
void PrintPageFoot(const WorkspaceContext& workspace, int page);
// The rule, the grand total, the last page filled to its foot, the end of
// the job.
void FinishListPrint(const WorkspaceContext& workspace, const std::string& totalLine, int lines, int page);

// One record as a line of the running list after the printer is ready:
// the heading comes first only when the file differs from `lastHeadingFile`.
template <class Record>
void PrintOneRecord(const WorkspaceContext& p, const RecordTable<Record>& table,
                    const ListLayout<Record>& layout, std::string& lastHeadingFile,
                    int position) {
  p.ui.ClearStatusRow(15);
  p.ui.PromptTones();
  if (!PrinterReady(p)) return;
  const std::string& fileName = p.selection.fileName;
  if (fileName != lastHeadingFile) {
    for (const std::string& line : layout.heading) p.printer.Line(line);
    lastHeadingFile = fileName;
  }
  p.printer.Line(layout.line(table.At(position), true));
  p.printer.EndJob();
}

// Positions first..last after the range is confirmed and the printer is
// ready, 54 lines a page with a page foot, then the rule, the grand total
// and the last page filled to its foot. [ESC] between lines stops at once.
template <class Record>
void PrintRecordRange(const WorkspaceContext& p, const RecordTable<Record>& table,
                      const ListLayout<Record>& layout, int first, int last) {
  if (!RangeReady(p, first, last)) return;
  StartListPrint(p, layout.heading);
  int lines = 5;
  int page = 0;
  long quantity = 0;
  double value = 0;
  for (int position = first; position <= last; ++position) {
    if (PrintCancelled(p)) return;
    const Record& record = table.At(position);
    ++lines;
    p.printer.Line(layout.line(record, position == first));
    value += record.quantity * Countable(record.highValue);
    quantity += record.quantity;
    if (lines == kPrintPageLines) {
      PrintPageFoot(p, ++page);
      lines = 0;
    }
  }
  FinishListPrint(p, layout.totalLine(quantity, value), lines, page);
}

}  // namespace sw
