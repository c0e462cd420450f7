// The value history of a collection: SWVALUE.CSV in the collection's
// directory, one line per data file whenever its values changed, never
// rewritten. RFC 4180 with the header
//   time,file,card_type,records,copies,low_value,high_value
// the time in ISO 8601 with the local offset (2026-12-25T10:15:00+01:00),
// money with two decimals and a point whatever the locale.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/card_file.h"
#include "data/set_file.h"
#include "data/userdefs_file.h"

namespace sw {

inline constexpr const char* kValueHistoryFile = "SWVALUE.CSV";
// The history lines of a save of data files, written before the first file
// is replaced and removed once they are appended: a run killed between
// the replacing and the append leaves them for the next holder of the lock.
inline constexpr const char* kHistoryJournal = "SWVALUE.JNL";

// What one data file holds. Money is kept in cents so that sums and the
// comparison with the last line are exact.
struct FileValues {
  std::string file;      // the data file's name, such as "TOPPBASE.D92"
  std::string cardType;  // the card-type name, as text for the CSV (UTF-8)
  int64_t records = 0;
  int64_t copies = 0;     // the sum of the quantities
  int64_t lowCents = 0;   // the sum of quantity times low price
  int64_t highCents = 0;  // the sum of quantity times high price

  bool SameValuesAs(const FileValues& other) const {
    return records == other.records && copies == other.copies &&
           lowCents == other.lowCents && highCents == other.highCents;
  }
  bool IsEmpty() const { return records == 0 && copies == 0 && lowCents == 0 && highCents == 0; }
};

// The entry of the card-type list (trailing blanks removed) whose code is
// `code`, or "" when none is.
std::string CardTypeOfCode(const UserDefinables& defs, std::string_view code);
// The card type a code stands for as a history line names it, in UTF-8:
// that entry, or the code itself when no entry has it.
std::string HistoryCardType(const UserDefinables& defs, std::string_view code);

// The values of a card file or a set file; a price that is not a finite
// number counts as 0.
FileValues CardFileValues(std::string file, std::string cardType,
                          const std::vector<CardRecord>& cards);
FileValues SetFileValues(std::string file, std::string cardType,
                         const std::vector<SetRecord>& sets);
// The same from a file's bytes, without making its records (whole records
// only; a partial one at the end is left out).
FileValues CardBytesValues(std::string file, std::string cardType, std::string_view bytes);
FileValues SetBytesValues(std::string file, std::string cardType, std::string_view bytes);

// One line of the history.
struct ValueLine {
  int64_t time = 0;       // seconds since 1970-01-01 UTC
  int offsetMinutes = 0;  // the local offset the line was written with
  FileValues values;
  int lineNumber = 0;  // in SWVALUE.CSV, from 1 (the header is line 1)

  bool operator==(const ValueLine& other) const {
    return time == other.time && offsetMinutes == other.offsetMinutes &&
           values.file == other.values.file && values.cardType == other.values.cardType &&
           values.SameValuesAs(other.values);
  }
};

// A line that could not be read, by its line number.
struct HistoryWarning {
  int lineNumber = 0;
  std::string reason;
  // "SWVALUE.CSV line 7: skipped, <reason>"
  std::string Text() const;
};

struct ValueHistory {
  std::vector<ValueLine> lines;  // in the order of the file
  std::vector<HistoryWarning> warnings;
  bool exists = false;  // false when there is no SWVALUE.CSV yet
  std::string failure;  // why the file could not be read; empty when it was
};

// Reads the history's text. Lines that cannot be read (a wrong number of
// columns, a time or number that is not one, a last line without its line
// end, left by an interrupted write) are skipped and named in `warnings`.
ValueHistory ParseValueHistory(std::string_view text);
// Reads SWVALUE.CSV of a directory (found in any letter case, never through
// a link). A missing file is an empty history; never throws.
ValueHistory ReadValueHistory(const std::string& directory);

// Money in cents as text with two decimals and a point: -12.50.
std::string FormatCents(int64_t cents);
// The CSV line of a history line, without its line end.
std::string FormatValueLine(const ValueLine& line);
// 2026-12-25T10:15:00+01:00 for a time and the offset it is shown in.
std::string FormatHistoryTime(int64_t time, int offsetMinutes);
// The line the writer makes for a file's values at a moment, in local time.
ValueLine ValueLineAt(int64_t now, const FileValues& values);

// The bytes an append adds after a file ending in `tail` (its last byte is
// enough; empty for a new or empty file): the header for a new file, then
// the lines, each ended by CR LF.
std::string HistoryAppendText(std::string_view tail, const std::vector<ValueLine>& lines);

// What an append did. A failure never throws: the caller says so once and
// goes on.
struct HistoryAppend {
  enum class Outcome { kWritten, kNothingToWrite, kFailed };
  Outcome outcome = Outcome::kNothingToWrite;
  int linesWritten = 0;
  std::string reason;  // why it failed
  // One short line for row 24 or standard error.
  std::string Message() const;
};

// Appends one line per file whose values differ from its last line in the
// history; a file never seen before gets its first line unless it holds
// nothing, and a file the program removed is given with zeros. The header
// is written when the file is new or empty; the lines are appended all or
// nothing through the file door and reach the disk before this returns.
// The caller holds the directory lock.
HistoryAppend AppendValueHistory(const std::string& directory,
                                 const std::vector<FileValues>& present, int64_t now) noexcept;

}  // namespace sw
