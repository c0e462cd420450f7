// SWVALUE.CSV of any bytes: every line read must write back as itself, the
// sums by week and month must hold, and a line appended after the bytes
// (whatever an interrupted write left at their end) must read as the one
// new line, with every earlier line read as before.
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "data/value_history.h"
#include "interchange/value_history_report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  sw::ValueHistory history = sw::ParseValueHistory(text);
  for (const sw::ValueLine& line : history.lines) {
    sw::ValueHistory again = sw::ParseValueHistory(sw::FormatValueLine(line) + "\r\n");
    sw::fuzz::Require(again.lines.size() == 1 && again.lines[0] == line, "a line writes back as itself");
  }

  for (sw::HistoryPeriod by : {sw::HistoryPeriod::kWeek, sw::HistoryPeriod::kMonth}) {
    std::vector<sw::PeriodValues> periods = sw::AggregateHistory(history.lines, by);
    sw::fuzz::Require(periods.empty() == history.lines.empty(), "periods of the lines");
    for (size_t i = 1; i < periods.size(); ++i)
      sw::fuzz::Require(periods[i].start < periods[i].end && periods[i - 1].end == periods[i].start &&
                            *periods[i].changeCents == periods[i].highCents - periods[i - 1].highCents,
                        "periods follow each other");
    sw::HistoryTable(periods);
    sw::HistoryCsv(periods);
    sw::HistorySparkline(periods, sw::SparkGlyphs::kBlocks);
  }

  sw::ValueLine added;
  added.time = 1798190100;
  added.offsetMinutes = 60;
  added.values = {"TOPPBASE.D92", "Baseball", 1, 2, 300, 450};
  std::string appended(text);
  appended += sw::HistoryAppendText(text.substr(text.empty() ? 0 : text.size() - 1), {added});
  sw::ValueHistory after = sw::ParseValueHistory(appended);
  bool same = after.lines.size() == history.lines.size() + 1 && after.lines.back() == added;
  for (size_t i = 0; same && i < history.lines.size(); ++i) same = after.lines[i] == history.lines[i];
  sw::fuzz::Require(same, "an appended line after any bytes");
  return 0;
}
