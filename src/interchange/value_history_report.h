// What the value history says over time: the collection's (or one card
// type's) records, copies and values per day, ISO week or month, as an
// aligned table, as CSV, as a sparkline and as a chart.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/value_history.h"

namespace sw {

enum class HistoryPeriod { kDay, kWeek, kMonth };

// The totals at the end of one period.
struct PeriodValues {
  std::string period;   // 2026-12-25, 2026-W52 or 2026-12
  int64_t start = 0;    // the period's first second, local time
  int64_t end = 0;      // the first second after it
  int64_t records = 0;
  int64_t copies = 0;
  int64_t lowCents = 0;
  int64_t highCents = 0;
  std::optional<int64_t> changeCents;  // of the high value; none for the first period
};

// Every period from the first line's to the last line's (by local time):
// the sum over files of each file's last line written up to the period's
// end. A line dated after a line written later counts at that later date. A
// file counts from its first line on. With a card type (any letter case),
// only the lines of that type count. Empty when no line counts.
std::vector<PeriodValues> AggregateHistory(const std::vector<ValueLine>& lines, HistoryPeriod by,
                                           const std::string& cardType = "");

// The table: period, records, copies, low value, high value, change, with
// a heading line; numbers aligned on the right.
std::string HistoryTable(const std::vector<PeriodValues>& periods);
// The same as CSV with the header period,records,copies,low_value,high_value,change.
std::string HistoryCsv(const std::vector<PeriodValues>& periods);

// The same as one JSON document: by, card_type (null for the whole
// collection) and periods, each with the table's columns (change null for
// the first).
std::string HistoryJson(const std::vector<PeriodValues>& periods, HistoryPeriod by, const std::string& cardType);

enum class SparkGlyphs { kFromLocale, kBlocks, kAscii };
// One character per period for its high value, from the lowest to the
// highest of them: the eight blocks, or _.-=+*#@ in ASCII.
std::string HistorySparkline(const std::vector<PeriodValues>& periods, SparkGlyphs glyphs);

// The options of the history command, as its command line gives them.
struct HistoryOptions {
  std::string directory = ".";
  std::string cardType;  // empty: the whole collection
  HistoryPeriod by = HistoryPeriod::kDay;
  bool csv = false;
  bool json = false;     // one JSON document of the periods (HistoryJson)
  std::string svgFile;  // empty: no chart
  std::string pngFile;
  int width = 800;
  int height = 400;
  SparkGlyphs glyphs = SparkGlyphs::kFromLocale;
};

// Reads the history and writes the table and sparkline (or the CSV) to
// `out`, charts to their files, warnings of skipped lines and failures to
// `err`. Returns the exit status: 0 done (also when there is no history
// yet, which it says, and when some lines were skipped), 1 when the file or
// none of its lines can be read, the card type has no line or a chart
// cannot be written.
int RunHistoryReport(const HistoryOptions& options, std::ostream& out, std::ostream& err);

// Appends the present values of the data files to the history now (the
// collection's history can start at once) and says what it did. Returns 0,
// or 1 when the line could not be written. The caller holds the lock.
int RecordPresentValues(const std::string& directory, const std::vector<FileValues>& present,
                        int64_t now, std::ostream& out, std::ostream& err);

// "800x400" into a chart size (each side 100 to 10000); false otherwise.
bool ParseChartSize(const std::string& text, int& width, int& height);

}  // namespace sw
