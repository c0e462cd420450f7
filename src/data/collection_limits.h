// The years a collection's card files cover and how many cards a file holds.
// Classic limits are those of the DOS program (1950 to 1992, 50 cards a
// file); modern limits run from 1950 to the current year with 999 cards a
// file. File names keep their two-digit years either way: 1950 to 1999 are
// .D50 to .D99 and 2000 to 2049 are .D00 to .D49, so no two years share a
// name and every classic file keeps its name and meaning.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sw {

enum class LimitsKind { kClassic, kModern };

struct CollectionLimits {
  LimitsKind kind = LimitsKind::kClassic;
  int firstYear = 1950;
  int lastYear = 1992;
  int cardsPerFile = 50;

  static CollectionLimits Classic();
  // From 1950 to `currentYear`, which is held within 1992 to 2049: a clock
  // set in the past never offers fewer years than the classic list.
  static CollectionLimits Modern(int currentYear);
  static CollectionLimits Of(LimitsKind kind, int currentYear);

  bool IsModern() const { return kind == LimitsKind::kModern; }
  bool HoldsYear(int year) const { return year >= firstYear && year <= lastYear; }
  bool operator==(const CollectionLimits&) const = default;
};

// "classic" or "modern".
std::string LimitsName(LimitsKind kind);

// The year of a date written MM-DD-YYYY (the clock's Today()); 0 when the
// text holds no year.
int YearOfDate(std::string_view mmddyyyy);

// The selection's year list: each year from the last down to the first as
// " 1992 ", then "<RARE>" and " SETs ". Classic: the 45 entries of old.
std::vector<std::string> SelectionYearList(const CollectionLimits& limits);
// The report dialogue's year list: the same years, then "<RARE>".
std::vector<std::string> ReportYearList(const CollectionLimits& limits);

// The extension of a year's card file, ".D" and the year's last two
// digits: ".D92" for 1992, ".D05" for 2005. `year` is within 1950 to 2049.
std::string YearExtension(int year);

// What a card file's extension ("D05" or ".D05", any letter case) names.
struct FileYear {
  enum class Kind { kNone, kRare, kYear };
  Kind kind = Kind::kNone;
  int year = 0;  // the full year when kind is kYear
  bool operator==(const FileYear&) const = default;
};
// ".DRR" is the rare cards. ".D50" to ".D99" are 1950 to 1999 under any
// limits; ".D00" to ".D49" are 2000 to 2049 under modern limits and name no
// year under classic ones. The year may lie outside the limits (a .D95 file
// under classic limits is 1995): callers ask HoldsYear.
FileYear YearOfExtension(std::string_view extension, const CollectionLimits& limits);
// The same for a whole file name (the part after its last full stop).
FileYear YearOfFileName(std::string_view fileName, const CollectionLimits& limits);

// The key by which a report orders the files it searches: the rare cards
// (0) first, then by full year, 1950 up to the newest. Under classic limits
// this is the number in the name's last two characters, the order of old.
int SearchOrderKey(std::string_view fileName, const CollectionLimits& limits);
// Sorts card file names by SearchOrderKey; names of one year go by name.
void SortBySearchOrder(std::vector<std::string>& names, const CollectionLimits& limits);

// The number of blocks the twenty-block reading bar shows once record
// `position` of a file of `records` records is read: none for 20 records or
// fewer, else one every records div 20 records, never more than 20.
int ReadingBlocksAfter(int records, int position);

// The refusal of a card file holding more records than the limits allow,
// in lines of at most 80 columns: the file, its count and the collection's
// limit, and under classic limits how to lift it.
std::vector<std::string> OversizedCardFileMessage(std::string_view fileName, long long records,
                                                  const CollectionLimits& limits);

}  // namespace sw
