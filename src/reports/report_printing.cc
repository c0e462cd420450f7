/*
 * Splits report lines into numbered pages of equal length and sends them to the printer, checking
 * for a cancel before each line.
 */
#include "reports/report_printing.h"

#include "platform/keys.h"
#include "text/convert.h"

namespace sw {

namespace {

void EndPage(Printer& printer, int page, bool formFeed) {
  printer.Line();
  printer.Line(std::string(37, ' ') + "Page" + BareNumber(page));
  if (formFeed) printer.FormFeed();
}

}  // namespace

bool PrintReportPages(Console& con, Printer& printer, const std::vector<std::string>& lines,
                      bool feedAfterLastPage) {
  int onPage = 0;
  int page = 0;
  printer.StartPrint();
  for (const std::string& line : lines) {
    if (printer.TakeCancel() || con.PollKey() == key::kEscape) {
      printer.AbandonJob();
      return false;
    }
    printer.Line(line);
    if (++onPage == kReportLinesPerPage) {
      EndPage(printer, ++page, true);
      onPage = 0;
    }
  }
  if (onPage > 0) {
    // Padding keeps the page line at the same height: 60 lines give a full page, then 6 lines and
    // 48 empty ones.
    for (int n = onPage; n < kReportLinesPerPage; ++n) printer.Line();
    EndPage(printer, ++page, feedAfterLastPage);
  }
  printer.EndJob();
  return true;
}

}  // namespace sw
