/*
 * Turns the recorded value lines of the data files into running totals per day, week or month and
 * renders them as text, CSV, JSON, a sparkline or charts. RunHistoryReport reads the history, has
 * AggregateHistory build one vector of periods, and hands that same vector to whichever renderers
 * the options ask for. Period boundaries are local dates: one helper finds a period's first day,
 * another steps to the next and a third names it, and the last two expect a first day as input.
 * Amounts stay in whole cents until they are formatted. Adding a line to the history is a separate
 * path that shares nothing with the report.
 */
#include "interchange/value_history_report.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

#include "interchange/history_chart.h"
#include "platform/clock.h"
#include "platform/locale.h"
#include "data/output_paths.h"
#include "interchange/json_output.h"

namespace sw {

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

// Makes the key by which card types and file names are compared: outer blanks and tabs go and a to
// z become capitals, so " Baseball" and "BASEBALL" match. Other bytes, accented letters among
// them, stay as they are.
std::string Folded(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  // Text of nothing but blanks must leave here, since substr throws when its start is npos.
  if (first == std::string::npos) return "";
  std::string folded = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  for (char& c : folded)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return folded;
}

year_month_day LocalDate(int64_t time) {
  LocalTime local = LocalTimeAt(time);
  return year_month_day{std::chrono::year(local.year), std::chrono::month(static_cast<unsigned>(local.month)),
                        std::chrono::day(static_cast<unsigned>(local.day))};
}

// The first second of a day in local time.
int64_t LocalMidnight(year_month_day date) {
  return MomentOfLocal(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                       static_cast<int>(static_cast<unsigned>(date.day())));
}

year_month_day PeriodStart(year_month_day date, HistoryPeriod by) {
  switch (by) {
    case HistoryPeriod::kDay:
      break;
    case HistoryPeriod::kWeek: {
      sys_days day(date);
      std::chrono::weekday weekday(day);
      // The ISO number runs from Monday 1 to Sunday 7, so this goes back to the week's Monday.
      // Friday 2026-12-25 is 5 and goes back 4 days to 2026-12-21.
      return year_month_day(day - std::chrono::days(weekday.iso_encoding() - 1));
    }
    case HistoryPeriod::kMonth:
      return date.year() / date.month() / 1;
  }
  return date;
}

year_month_day NextPeriod(year_month_day start, HistoryPeriod by) {
  switch (by) {
    case HistoryPeriod::kDay:
      break;
    case HistoryPeriod::kWeek:
      return year_month_day(sys_days(start) + std::chrono::days(7));
    case HistoryPeriod::kMonth:
      // Adding a month keeps the day number, which gives a real date because a month's start is
      // day 1; from January 31 it would give February 31.
      return start + std::chrono::months(1);
  }
  return year_month_day(sys_days(start) + std::chrono::days(1));
}

std::string PeriodName(year_month_day start, HistoryPeriod by) {
  char text[32];
  int year = static_cast<int>(start.year());
  unsigned month = static_cast<unsigned>(start.month());
  switch (by) {
    case HistoryPeriod::kDay:
      std::snprintf(text, sizeof text, "%04d-%02u-%02u", year, month,
                    static_cast<unsigned>(start.day()));
      break;
    case HistoryPeriod::kWeek: {
      // The ISO week belongs to the year of its Thursday.
      year_month_day thursday(sys_days(start) + std::chrono::days(3));
      // Whole weeks since January 1, plus one. For Monday 2026-12-21 the Thursday is December 24,
      // 357 days on, which gives 2026-W52. For Monday 2025-12-29 it is 2026-01-01, so that week is
      // 2026-W01 although it starts in 2025.
      sys_days firstOfYear(thursday.year() / 1 / 1);
      int week = static_cast<int>((sys_days(thursday) - firstOfYear).count() / 7 + 1);
      std::snprintf(text, sizeof text, "%04d-W%02d", static_cast<int>(thursday.year()), week);
      break;
    }
    case HistoryPeriod::kMonth:
      std::snprintf(text, sizeof text, "%04d-%02u", year, month);
      break;
  }
  return text;
}

// Zero gets no plus sign, so an unchanged value does not look like a gain.
std::string SignedCents(int64_t cents) { return (cents > 0 ? "+" : "") + FormatCents(cents); }

// The card-type name as the history spells it.
std::string StoredCardType(const std::vector<ValueLine>& lines, const std::string& cardType) {
  // The first matching line decides the spelling; without a match the caller's own text comes
  // back.
  std::string wanted = Folded(cardType);
  for (const ValueLine& line : lines)
    if (Folded(line.values.cardType) == wanted) return line.values.cardType;
  return cardType;
}

}  // namespace

std::vector<PeriodValues> AggregateHistory(const std::vector<ValueLine>& lines, HistoryPeriod by,
                                           const std::string& cardType) {
  // These point into the caller's lines, as do the entries of the map below, so the lines must
  // stay unchanged until the function returns.
  std::vector<const ValueLine*> counted;
  std::string wanted = Folded(cardType);
  for (const ValueLine& line : lines)
    if (wanted.empty() || Folded(line.values.cardType) == wanted) counted.push_back(&line);
  std::vector<PeriodValues> periods;
  if (counted.empty()) return periods;
  // The file's order is the order the lines were written in, whatever the
  // clock said: a line counts no later than any line written after it, so
  // each file's last line is its value at the end (a clock that once ran
  // ahead hides no later change).
  std::vector<int64_t> at(counted.size());
  int64_t later = INT64_MAX;
  // Working from the end, each time is lowered to the smallest one at or after it: 10, 50, 30
  // becomes 10, 30, 30. The result never falls, which lets the loop below go through the lines
  // once with a single index.
  for (size_t i = counted.size(); i-- > 0;) at[i] = later = std::min(later, counted[i]->time);

  year_month_day last = PeriodStart(LocalDate(at.back()), by);
  std::map<std::string, const FileValues*> latest;
  // The sum lives outside the loop and carries over, so a period without new lines repeats the
  // totals before it and shows a change of 0.
  PeriodValues sum;
  size_t next = 0;
  for (year_month_day start = PeriodStart(LocalDate(at.front()), by);
       sys_days(start) <= sys_days(last); start = NextPeriod(start, by)) {
    sum.period = PeriodName(start, by);
    // Taking over the previous end leaves no gap or overlap between neighbouring periods.
    sum.start = periods.empty() ? LocalMidnight(start) : periods.back().end;
    sum.end = LocalMidnight(NextPeriod(start, by));
    // The end is exclusive: a line stamped exactly at midnight belongs to the period that begins
    // there.
    for (; next < counted.size() && at[next] < sum.end; ++next) {
      const FileValues& values = counted[next]->values;
      // A reference to the map's slot, which is null for a file not seen before. An older line of
      // the same file is taken out of the sum first, so a file that goes from 500 to 700 cents
      // counts 700, not 1200.
      const FileValues*& held = latest[Folded(values.file)];
      if (held != nullptr) {
        sum.records -= held->records;
        sum.copies -= held->copies;
        sum.lowCents -= held->lowCents;
        sum.highCents -= held->highCents;
      }
      held = &values;
      sum.records += values.records;
      sum.copies += values.copies;
      sum.lowCents += values.lowCents;
      sum.highCents += values.highCents;
    }
    // The change compares with the last finished period, so it has to be worked out before this
    // one is pushed.
    if (periods.empty())
      sum.changeCents.reset();
    else
      sum.changeCents = sum.highCents - periods.back().highCents;
    periods.push_back(sum);
  }
  return periods;
}

std::string HistoryTable(const std::vector<PeriodValues>& periods) {
  std::vector<std::vector<std::string>> rows;
  rows.push_back({"Period", "Records", "Copies", "Low value", "High value", "Change"});
  for (const PeriodValues& p : periods)
    rows.push_back({p.period, std::to_string(p.records), std::to_string(p.copies),
                    FormatCents(p.lowCents), FormatCents(p.highCents),
                    p.changeCents ? SignedCents(*p.changeCents) : ""});
  // The heading row is measured too, so no cell is longer than its width and the padding below
  // cannot go negative.
  std::vector<size_t> widths(rows.front().size(), 0);
  for (const auto& row : rows)
    for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  std::string table;
  for (const auto& row : rows) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) {
      std::string pad(widths[i] - row[i].size(), ' ');
      if (i == 0)
        line += row[i] + pad;
      else
        line += "  " + pad + row[i];
    }
    // The first period has an empty change, which would otherwise leave its line ending in
    // padding.
    line.erase(line.find_last_not_of(' ') + 1);
    table += line + "\n";
  }
  return table;
}

std::string HistoryCsv(const std::vector<PeriodValues>& periods) {
  std::string csv = "period,records,copies,low_value,high_value,change\r\n";
  // Unlike in the table, a rise carries no plus sign here, so the column reads as plain numbers.
  for (const PeriodValues& p : periods)
    csv += p.period + "," + std::to_string(p.records) + "," + std::to_string(p.copies) + "," +
           FormatCents(p.lowCents) + "," + FormatCents(p.highCents) + "," +
           (p.changeCents ? FormatCents(*p.changeCents) : "") + "\r\n";
  return csv;
}

std::string HistoryJson(const std::vector<PeriodValues>& periods, HistoryPeriod by, const std::string& cardType) {
  using interchange::Json;
  auto money = [](int64_t cents) { return static_cast<double>(cents) / 100; };
  Json rows = Json::array();
  for (const PeriodValues& p : periods)
    rows.push_back({{"period", p.period}, {"records", p.records}, {"copies", p.copies},
                    {"low_value", money(p.lowCents)}, {"high_value", money(p.highCents)},
                    {"change", p.changeCents ? Json(money(*p.changeCents)) : Json(nullptr)}});
  // Indexed by the enum's value, so the names must keep the order of HistoryPeriod, and a new
  // period needs a name here.
  const char* names[] = {"day", "week", "month"};
  Json document = {{"by", names[static_cast<int>(by)]},
                   {"card_type", cardType.empty() ? Json(nullptr) : Json(cardType)},
                   {"periods", rows}};
  std::ostringstream out;
  interchange::WriteJson(out, document);
  return out.str();
}

std::string HistorySparkline(const std::vector<PeriodValues>& periods, SparkGlyphs glyphs) {
  static const char* const kBlocks[] = {"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
  static const char kAscii[] = "_.-=+*#@";
  bool blocks = glyphs == SparkGlyphs::kBlocks ||
                (glyphs == SparkGlyphs::kFromLocale && LocaleIsUtf8());
  // This has to come before the search for the extremes, which would return the end iterator for
  // an empty vector, and that may not be read.
  if (periods.empty()) return "";
  auto [low, high] = std::minmax_element(
      periods.begin(), periods.end(),
      [](const PeriodValues& a, const PeriodValues& b) { return a.highCents < b.highCents; });
  std::string line;
  for (const PeriodValues& p : periods) {
    // A flat history sits in the middle, unless it is nothing at all.
    int level = p.highCents == 0 ? 0 : 3;
    // The test also prevents a division by zero. The lowest value gets level 0 and the highest 7;
    // with 1000 and 2000 as extremes, 1500 gives 3.5, which rounds to 4.
    if (high->highCents > low->highCents)
      level = static_cast<int>(std::lround(static_cast<double>(p.highCents - low->highCents) * 7 /
                                           static_cast<double>(high->highCents - low->highCents)));
    line += blocks ? kBlocks[level] : std::string(1, kAscii[level]);
  }
  return line;
}

int RunHistoryReport(const HistoryOptions& options, std::ostream& out, std::ostream& err) {
  ValueHistory history = ReadValueHistory(options.directory);
  if (!history.failure.empty()) {
    err << history.failure << "\n";
    return 1;
  }
  for (const HistoryWarning& warning : history.warnings) err << warning.Text() << "\n";
  // Warnings without a single line mean that a history exists but is unreadable, which is an
  // error; no lines and no warnings mean it has not begun, which is not.
  if (history.lines.empty() && !history.warnings.empty()) {
    err << kValueHistoryFile << " holds no line that can be read.\n";
    return 1;
  }
  if (history.lines.empty()) {
    err << "No value history is recorded yet. It starts when the program leaves a data file,"
           " or now with: stackwise history --record\n";
    // A program reading the JSON still gets a complete document, with an empty list of periods.
    if (options.json) out << HistoryJson({}, options.by, options.cardType);
    return 0;
  }
  std::vector<PeriodValues> periods = AggregateHistory(history.lines, options.by, options.cardType);
  // Lines exist at this point, so an empty result can only come from the card type.
  if (periods.empty()) {
    err << "No value history of the card type \"" << options.cardType << "\".\n";
    return 1;
  }
  if (options.json) {
    out << HistoryJson(periods, options.by,
                       options.cardType.empty() ? "" : StoredCardType(history.lines, options.cardType));
  } else if (options.csv) {
    out << HistoryCsv(periods);
  } else {
    out << HistoryTable(periods) << "\n" << HistorySparkline(periods, options.glyphs) << "\n";
  }
  std::string title =
      options.cardType.empty() ? "Whole collection" : StoredCardType(history.lines, options.cardType);
  int status = history.warnings.empty() ? 0 : 1;
  struct Chart {
    const std::string& path;
    ChartFormat format;
  };
  // The two charts are independent: a failure of the first is reported and the second is still
  // tried. The path is held by reference, which the options outlive.
  for (Chart chart : {Chart{options.svgFile, ChartFormat::kSvg}, Chart{options.pngFile, ChartFormat::kPng}}) {
    if (chart.path.empty()) continue;
    // The check runs before anything is written, and a refusal takes the same way out as a failed
    // write.
    std::string failure = RefusedOutput(chart.path, options.directory);
    if (failure.empty())
      failure = WriteHistoryChart(chart.path, chart.format, periods, options.by, title, options.width,
                                  options.height);
    if (!failure.empty()) {
      err << chart.path << ": " << failure << "\n";
      status = 1;
    }
  }
  return status;
}

int RecordPresentValues(const std::string& directory, const std::vector<FileValues>& present,
                        int64_t now, std::ostream& out, std::ostream& err) {
  // Any outcome but a failure counts as success; its message goes to the normal output.
  HistoryAppend result = AppendValueHistory(directory, present, now);
  if (result.outcome == HistoryAppend::Outcome::kFailed) {
    err << result.Message() << "\n";
    return 1;
  }
  out << result.Message() << "\n";
  return 0;
}

bool ParseChartSize(const std::string& text, int& width, int& height) {
  size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  int w = 0, h = 0;
  // from_chars skips no blanks, and both numbers must use up their whole part: "800 x400" stops
  // before the x and "800x400x2" stops at the second x, so both are refused. The caller's sizes
  // are not touched unless everything passes.
  auto first = std::from_chars(begin, begin + x, w);
  auto second = std::from_chars(begin + x + 1, end, h);
  if (first.ec != std::errc() || first.ptr != begin + x || second.ec != std::errc() ||
      second.ptr != end || x == 0 || w < 100 || h < 100 || w > 10000 || h > 10000)
    return false;
  width = w;
  height = h;
  return true;
}

}  // namespace sw
