#include "data/value_history.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "text/convert.h"
#include "text/cp437.h"
#include "platform/clock.h"
#include "platform/disk.h"
#include "data/csv_table.h"
#include "data/naming.h"
#include "data/record_file.h"

namespace sw {

namespace {

// The wording of the column-count message in ReadValueLine spells out this 7, so both change
// together.
constexpr int kColumns = 7;
constexpr const char* kHeader[kColumns] = {"time",   "file",      "card_type", "records",
                                           "copies", "low_value", "high_value"};
// Far past any real line; keeps a damaged time from spanning ages of periods.
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 2199;
// An int64_t holds about 92 times this, so a value checked against it converts from double without
// overflow.
constexpr int64_t kMostCents = 100'000'000'000'000'000;  // 10^15 dollars

// One line of the history as a CSV record, read and written by the shared
// CSV module. Each physical line is read on its own, so a damaged line
// (a quote left open) can never swallow the lines after it.
bool ParseCsvLine(std::string_view line, std::vector<std::string>& fields, std::string& reason) {
  // Clears nothing on failure: `fields` then still holds the record of an earlier line, so the
  // caller must not use it.
  csv::Table table = csv::Parse(line);
  if (!table.error.empty()) {
    reason = "its quotes do not pair up";
    return false;
  }
  if (table.rows.size() != 1) {
    reason = "not one CSV record";
    return false;
  }
  fields = std::move(table.rows[0].fields);
  return true;
}

// One CSV record without its line end. A field never spans lines: line
// breaks in a name become blanks, so every physical line is one record.
std::string CsvLine(std::vector<std::string> fields) {
  for (std::string& field : fields)
    for (char& c : field)
      if (c == '\r' || c == '\n') c = ' ';
  csv::Writer writer;
  writer.AddRow(fields);
  std::string line = writer.Text();
  // The line end is taken off here and put back by HistoryAppendText, which ends the header and
  // the value lines alike.
  line.resize(line.size() - 2);  // the row's CR LF
  return line;
}

// The whole text must be one non-negative number: "12a" stops before the end, "+5" and " 5" are
// not accepted by from_chars, and a number too large for int64_t sets `ec`.
bool ParseCount(const std::string& text, int64_t& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty() && value >= 0;
}

bool ParseMoney(const std::string& text, int64_t& cents) {
  double value = 0;
  const char* end = text.data() + text.size();
  // The fixed format leaves the exponent of "1e5" unread, so `ptr` falls short of the end and the
  // text is refused. "inf" and "nan" do parse, which is why the value must also be finite.
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(value)) return false;
  // Checked before llround, whose result would be unspecified for a value beyond its range.
  if (std::fabs(value) * 100 >= static_cast<double>(kMostCents)) return false;
  // Rounding absorbs the binary error of the product: 0.29 * 100 comes out just below 29 and still
  // gives 29 cents.
  cents = std::llround(value * 100);
  return true;
}

// Reads exactly `count` digits, with no sign or blanks. On failure `value` may hold part of the
// number, so it counts only when the result is true.
bool Digits(std::string_view text, size_t at, size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// 2026-12-25T10:15:00+01:00 (or Z for UTC) into seconds and the offset.
bool ParseTime(std::string_view text, int64_t& time, int& offsetMinutes) {
  int year, month, day, hour, minute, second;
  // 20 is the shortest form, 19 characters of date and time plus "Z". That length makes the direct
  // indexing that follows valid.
  if (text.size() < 20 || !Digits(text, 0, 4, year) || text[4] != '-' ||
      !Digits(text, 5, 2, month) || text[7] != '-' || !Digits(text, 8, 2, day) ||
      (text[10] != 'T' && text[10] != 't') || !Digits(text, 11, 2, hour) || text[13] != ':' ||
      !Digits(text, 14, 2, minute) || text[16] != ':' || !Digits(text, 17, 2, second))
    return false;
  std::string_view zone = text.substr(19);
  if (zone == "Z" || zone == "z") {
    offsetMinutes = 0;
  } else {
    int zoneHours, zoneMinutes;
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || !Digits(zone, 1, 2, zoneHours) ||
        zone[3] != ':' || !Digits(zone, 4, 2, zoneMinutes) || zoneHours > 18 || zoneMinutes > 59)
      return false;
    // The sign covers the minutes too: "-03:30" gives -(3 * 60 + 30) = -210.
    offsetMinutes = (zoneHours * 60 + zoneMinutes) * (zone[0] == '-' ? -1 : 1);
  }
  using namespace std::chrono;
  year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                      std::chrono::day(static_cast<unsigned>(day))};
  // date.ok() refuses days such as February 30. Second 60 is let through for a leap second and
  // lands on the first second of the next minute.
  if (year < kFirstYear || year > kLastYear || !date.ok() || hour > 23 || minute > 59 ||
      second > 60)
    return false;
  int64_t days = sys_days(date).time_since_epoch().count();
  // The offset is subtracted to reach UTC: 10:15:00+01:00 is 36900 - 3600 = 33300 seconds into the
  // day, which is 09:15 UTC.
  time = days * 86400 + hour * 3600 + minute * 60 + second - offsetMinutes * 60;
  return true;
}

// Ignores letter case, but wants the exact columns in the exact order.
bool IsHeader(const std::vector<std::string>& fields) {
  if (fields.size() != kColumns) return false;
  for (int i = 0; i < kColumns; ++i)
    if (strcasecmp(fields[static_cast<size_t>(i)].c_str(), kHeader[i]) != 0) return false;
  return true;
}

// The fields of one record as a history line; false with the reason.
bool ReadValueLine(const std::vector<std::string>& fields, ValueLine& line, std::string& reason) {
  if (fields.size() != kColumns) {
    reason = std::to_string(fields.size()) + " columns instead of 7";
    return false;
  }
  if (!ParseTime(fields[0], line.time, line.offsetMinutes)) {
    reason = "the time is not one";
    return false;
  }
  line.values.file = fields[1];
  line.values.cardType = fields[2];
  if (line.values.file.empty()) {
    reason = "no file name";
    return false;
  }
  // The program never writes a line break into a name: a line holding one
  // was not written by it.
  for (const std::string* name : {&line.values.file, &line.values.cardType}) {
    if (name->find_first_of("\r\n") != std::string::npos) {
      reason = "a name holds a line break";
      return false;
    }
  }
  static constexpr const char* kNames[] = {"record count", "copy count", "low value",
                                           "high value"};
  // All four fields are parsed first, and the loop then names the first bad one. The order here
  // must match kNames.
  bool read[] = {ParseCount(fields[3], line.values.records),
                 ParseCount(fields[4], line.values.copies),
                 ParseMoney(fields[5], line.values.lowCents),
                 ParseMoney(fields[6], line.values.highCents)};
  for (int i = 0; i < 4; ++i) {
    if (!read[i]) {
      reason = std::string("the ") + kNames[i] + " is not a number";
      return false;
    }
  }
  return true;
}

// Clamps before the cast, because converting a double outside the range of int64_t is undefined
// behaviour. A sum that is not finite counts as 0.
int64_t CentsOf(double sum) {
  if (!std::isfinite(sum)) return 0;
  double cents = std::round(sum * 100);
  if (cents >= static_cast<double>(kMostCents)) return kMostCents;
  if (cents <= -static_cast<double>(kMostCents)) return -kMostCents;
  return static_cast<int64_t>(cents);
}

// A price that is infinite or not a number counts as 0, so that one such record cannot spoil the
// sum of the whole file.
double PriceOf(double price) { return std::isfinite(price) ? price : 0; }

// Changes ASCII letters alone, whatever the locale, and leaves the bytes of UTF-8 characters as
// they are. ChangedLines uses the result as its key, so names differing in ASCII case are one
// file.
std::string UpperName(std::string name) {
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

// The words of a file door's failure as the history says them.
std::string FailureText(const FileOutcome& outcome) {
  return outcome.error != 0 ? std::strerror(outcome.error) : outcome.reason;
}

HistoryAppend Failed(std::string reason) {
  HistoryAppend result;
  result.outcome = HistoryAppend::Outcome::kFailed;
  result.reason = std::move(reason);
  return result;
}

// The lines to append: the files whose values moved since their last line
// (`last`: the last line of each file the history names, by its name in
// capitals).
std::vector<ValueLine> ChangedLines(const std::map<std::string, FileValues>& last,
                                    const std::vector<FileValues>& present, int64_t now) {
  std::vector<ValueLine> lines;
  for (const FileValues& values : present) {
    auto seen = last.find(UpperName(values.file));
    bool changed = seen == last.end() ? !values.IsEmpty() : !seen->second.SameValuesAs(values);
    if (changed) lines.push_back(ValueLineAt(now, values));
  }
  return lines;
}

}  // namespace

// The first matching slot wins, and blank slots are passed over. The result is empty when no card
// type has this code.
std::string CardTypeOfCode(const UserDefinables& defs, std::string_view code) {
  for (const auto& entry : defs.cardTypes)
    if (!Trim(entry).empty() && CardTypeCode(UpperCase(TrimRight(entry))) == code) return TrimRight(entry);
  return {};
}

// Falls back on the code itself when no card type has it. The text leaves code page 437 here
// because the history is kept in UTF-8.
std::string HistoryCardType(const UserDefinables& defs, std::string_view code) {
  std::string name = CardTypeOfCode(defs, code);
  return Cp437TextToUtf8(TrimRight(name.empty() ? code : std::string_view(name)));
}

namespace {

// Cards and sets alike: records, copies, and the low and high value in cents.
template <class Record>
FileValues ValuesOf(std::string file, std::string cardType, const std::vector<Record>& records) {
  FileValues values{std::move(file), std::move(cardType)};
  // Sums are kept in dollars and rounded once at the end, so rounding errors do not add up record
  // by record. One record of 3 copies at 1.25 low and 2.50 high gives 1 record, 3 copies, 375 and
  // 750 cents.
  double low = 0, high = 0;
  for (const Record& record : records) {
    values.copies += record.quantity;
    low += record.quantity * PriceOf(record.lowValue);
    high += record.quantity * PriceOf(record.highValue);
  }
  values.records = static_cast<int64_t>(records.size());
  values.lowCents = CentsOf(low);
  values.highCents = CentsOf(high);
  return values;
}

}  // namespace

namespace {

// What the values take from a record, read straight from its bytes.
struct CountedRecord {
  int16_t quantity;
  double lowValue, highValue;
};

std::vector<CountedRecord> CountedRecords(std::string_view bytes, size_t recordBytes, size_t quantityAt,
                                          size_t lowAt, size_t highAt) {
  std::vector<CountedRecord> records(bytes.size() / recordBytes);
  const auto* at = reinterpret_cast<const uint8_t*>(bytes.data());
  for (CountedRecord& record : records) {
    record = {bytes::GetInt16(at + quantityAt), bytes::GetDouble(at + lowAt), bytes::GetDouble(at + highAt)};
    at += recordBytes;
  }
  return records;
}

}  // namespace

FileValues CardBytesValues(std::string file, std::string cardType, std::string_view bytes) {
  return ValuesOf(std::move(file), std::move(cardType), CountedRecords(bytes, kCardRecordBytes, 32, 34, 42));
}

FileValues SetBytesValues(std::string file, std::string cardType, std::string_view bytes) {
  return ValuesOf(std::move(file), std::move(cardType), CountedRecords(bytes, kSetRecordBytes, 37, 39, 47));
}

FileValues CardFileValues(std::string file, std::string cardType,
                          const std::vector<CardRecord>& cards) {
  return ValuesOf(std::move(file), std::move(cardType), cards);
}

FileValues SetFileValues(std::string file, std::string cardType,
                         const std::vector<SetRecord>& sets) {
  return ValuesOf(std::move(file), std::move(cardType), sets);
}

std::string FormatCents(int64_t cents) {
  std::string text = cents < 0 ? "-" : "";
  // Negating as unsigned is defined even for the smallest int64_t, whose positive counterpart does
  // not fit the signed type.
  uint64_t magnitude = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  text += std::to_string(magnitude / 100);
  text += '.';
  // Both cent digits are written even when zero, and the sign is kept apart from the digits: -5
  // gives "-0.05" and 12340 gives "123.40".
  text += static_cast<char>('0' + magnitude % 100 / 10);
  text += static_cast<char>('0' + magnitude % 10);
  return text;
}

std::string HistoryWarning::Text() const {
  return std::string(kValueHistoryFile) + " line " + std::to_string(lineNumber) + ": skipped, " +
         reason;
}

ValueHistory ParseValueHistory(std::string_view text) {
  ValueHistory history;
  history.exists = true;
  std::vector<std::string> fields;
  std::string reason;
  int number = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    bool ended = end != std::string_view::npos;
    std::string_view line = text.substr(at, ended ? end - at : std::string_view::npos);
    at = ended ? end + 1 : text.size();
    // Counted before anything is skipped, so blank and damaged lines keep their numbers and a
    // warning points at the physical line.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    // Refused even if it looks complete, because a value may have been cut: "120.50" broken off as
    // "12" would still parse.
    if (!ended) {
      history.warnings.push_back({number, "the line has no end (an interrupted write)"});
      continue;
    }
    if (!ParseCsvLine(line, fields, reason)) {
      history.warnings.push_back({number, reason});
      continue;
    }
    // The header is optional: a first line that is a valid record is taken as one. A header
    // further down is reported as a damaged line.
    if (number == 1 && IsHeader(fields)) continue;
    ValueLine value;
    value.lineNumber = number;
    if (!ReadValueLine(fields, value, reason)) {
      history.warnings.push_back({number, number == 1 ? "not the header, and " + reason : reason});
      continue;
    }
    history.lines.push_back(std::move(value));
  }
  return history;
}

ValueHistory ReadValueHistory(const std::string& directory) {
  ValueHistory history;
  try {
    std::string path = DiskServices(directory).PathOf(kValueHistoryFile);
    std::string text;
    bool missing = false;
    FileOutcome read = ReadWhole(path, text, kValueHistoryFile, &missing);
    if (missing) return history;
    if (!read.Ok()) {
      history.failure = path + ": " + FailureText(read);
      return history;
    }
    return ParseValueHistory(text);
  } catch (const std::exception& e) {
    history.failure = e.what();
    return history;
  }
}

std::string FormatHistoryTime(int64_t time, int offsetMinutes) {
  using namespace std::chrono;
  int64_t local = time + offsetMinutes * 60;
  // Division rounds toward zero, so times before 1970 are shifted to round down. A local time of
  // -1 gives day -1 and second 86399, which is 23:59:59 on 1969-12-31.
  int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
  int64_t seconds = local - days * 86400;
  year_month_day date{sys_days(std::chrono::days(days))};
  char text[40];
  // The sign is printed separately, so the hours and minutes come from the magnitude: -90 gives
  // "-01:30".
  int offset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d%c%02d:%02d",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60),
                offsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

// The order must match kHeader and the field positions in ReadValueLine.
std::string FormatValueLine(const ValueLine& line) {
  const FileValues& v = line.values;
  return CsvLine({FormatHistoryTime(line.time, line.offsetMinutes), v.file, v.cardType,
                  std::to_string(v.records), std::to_string(v.copies), FormatCents(v.lowCents),
                  FormatCents(v.highCents)});
}

ValueLine ValueLineAt(int64_t now, const FileValues& values) {
  ValueLine line;
  line.time = now;
  line.offsetMinutes = LocalTimeAt(now).offsetMinutes;
  line.values = values;
  return line;
}

std::string HistoryAppendText(std::string_view tail, const std::vector<ValueLine>& lines) {
  std::string bytes;
  // An empty tail means an empty file, which gets the header first. For an open line the mark
  // works wherever the cut fell: after a begun seventh column it makes eight, and after a begun
  // sixth it stands as a high value that is not a number.
  if (tail.empty()) {
    bytes = CsvLine(std::vector<std::string>(std::begin(kHeader), std::end(kHeader))) + "\r\n";
  } else if (tail.back() != '\n') {
    // Ends a line an interrupted write left open with one more column, so
    // that it can never be read as a whole line with a cut-off value.
    bytes = ",(interrupted)\r\n";
  }
  for (const ValueLine& line : lines) bytes += FormatValueLine(line) + "\r\n";
  return bytes;
}

std::string HistoryAppend::Message() const {
  switch (outcome) {
    case Outcome::kWritten:
      return std::string(kValueHistoryFile) + ": " + std::to_string(linesWritten) +
             (linesWritten == 1 ? " line" : " lines") + " added.";
    case Outcome::kNothingToWrite:
      return std::string(kValueHistoryFile) + ": no value changed.";
    case Outcome::kFailed:
      break;
  }
  return std::string(kValueHistoryFile) + " not written: " + reason;
}

namespace {

// One physical line of the history read as ParseValueHistory reads it;
// false for a line it skips. `first`: the file's first line, which may be
// the header.
bool ReadHistoryLine(std::string_view line, bool first, ValueLine& value) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.find_first_not_of(" \t") == std::string_view::npos) return false;
  std::vector<std::string> fields;
  std::string reason;
  if (!ParseCsvLine(line, fields, reason)) return false;
  if (first && IsHeader(fields)) return false;
  return ReadValueLine(fields, value, reason);
}

// The last line of each of the `wanted` files (names in capitals), read
// from the end of the history back only as far as it takes to find them
// all: the cost of an append does not grow with the history. A file the
// history never names makes it read to the start.
bool LastLinesOf(const std::string& directory, std::set<std::string> wanted,
                 std::map<std::string, FileValues>& last, std::string& failure) {
  const std::string path = DiskServices(directory).PathOf(kValueHistoryFile);
  std::string text;  // the bytes from `start` on that are still to be read
  int64_t start = 0;
  // The end of the lines still to read in `text`: past the last line end
  // (a last line without one is left by an interrupted write and skipped).
  std::optional<size_t> end;
  auto take = [&](std::string_view block, int64_t blockStart) {
    start = blockStart;
    text.insert(0, block);
    if (end) *end += block.size();
    if (!end) {
      size_t lastEnd = text.rfind('\n');
      if (lastEnd == std::string::npos) return start > 0;  // not one whole line yet
      end = lastEnd + 1;
    }
    // Every whole line in text[0, end), from the last back.
    while (*end > 0 && !wanted.empty()) {
      size_t lineStart = *end >= 2 ? text.rfind('\n', *end - 2) : std::string::npos;
      if (lineStart == std::string::npos && start > 0) break;  // begins in a block not read yet
      lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
      ValueLine value;
      if (ReadHistoryLine(std::string_view(text).substr(lineStart, *end - 1 - lineStart),
                          start == 0 && lineStart == 0, value)) {
        std::string name = UpperName(value.values.file);
        if (wanted.erase(name) > 0) last.emplace(std::move(name), std::move(value.values));
      }
      *end = lineStart;
    }
    text.resize(*end);  // the lines read are not needed again
    return !wanted.empty();
  };
  if (wanted.empty()) return true;
  bool missing = false;
  FileOutcome read = ReadBackward(path, 1 << 16, take, kValueHistoryFile, &missing);
  if (missing || read.Ok()) return true;
  failure = path + ": " + FailureText(read);
  return false;
}

}  // namespace

HistoryAppend AppendValueHistory(const std::string& directory,
                                 const std::vector<FileValues>& present, int64_t now) noexcept {
  try {
    std::set<std::string> wanted;
    for (const FileValues& values : present) wanted.insert(UpperName(values.file));
    std::map<std::string, FileValues> last;
    std::string failure;
    if (!LastLinesOf(directory, std::move(wanted), last, failure)) return Failed(failure);
    std::vector<ValueLine> lines = ChangedLines(last, present, now);
    if (lines.empty()) return HistoryAppend{};

    std::string path = DiskServices(directory).PathOf(kValueHistoryFile);
    FileOutcome appended = AppendWhole(
        path, [&lines](std::string_view tail) { return HistoryAppendText(tail, lines); },
        Durability::kFlushed, kValueHistoryFile);
    if (!appended.Ok()) return Failed(FailureText(appended));
    HistoryAppend result;
    result.outcome = HistoryAppend::Outcome::kWritten;
    result.linesWritten = static_cast<int>(lines.size());
    return result;
  } catch (const std::exception& e) {
    return Failed(e.what());
  } catch (...) {
    return Failed("unexpected failure");
  }
}

}  // namespace sw
