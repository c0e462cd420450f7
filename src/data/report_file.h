// Reports: the definition of one report, the numbering of the report files
// SWREPORT.001 to SWREPORT.999, the layout of a report file and of its line
// in the index SWREPORT.DAT.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"
#include "data/card_file.h"

namespace sw {

inline constexpr const char* kReportIndexFile = "SWREPORT.DAT";
inline constexpr int kReportIndexCapacity = 999;
inline constexpr size_t kReportMemoWidth = 33;

// The main criterion, as numbered on the report menu.
enum class ReportKind {
  kLowAbove = 1,     // low value greater than `amount`
  kHighAbove = 2,    // high value greater than `amount`
  kPlayer = 3,       // one player, `playerName`
  kYear = 4,         // one year or the rare cards (the files are narrowed)
  kManufacturer = 5, // one manufacturer or the mixed files (narrowed files)
  kMaster = 6,       // every card of the card type
};

// The optional second condition, as numbered on its option list.
enum class ReportFilter {
  kNone = 0,
  kUserField1 = 1,    // user field 1 equals `searchTerm`
  kUserField2 = 2,
  kUserField3 = 3,
  kAnyUserField = 4,  // any of the three user fields equals `searchTerm`
  kLowAbove = 5,      // low value greater than `filterAmount`
  kHighAbove = 6,     // high value greater than `filterAmount`
  kManufacturer = 7,  // only the files of one manufacturer (narrowed files)
  kYear = 8,          // only the files of one year (narrowed files)
};

// A report as the creation dialogue defines it; the search reads it.
struct ReportSpec {
  ReportKind kind = ReportKind::kMaster;
  std::string amount;        // kinds 1 and 2, as entered
  std::string playerName;    // kind 3, in capitals
  bool initialMode = false;  // kind 3: the name holds ". " (initial and last name)
  ReportFilter filter = ReportFilter::kNone;
  std::string searchTerm;    // filters 1 to 4, trailing blanks removed
  std::string filterAmount;  // filters 5 and 6, as entered
  std::vector<std::string> files;  // the card files to search, in search order
  std::string memo;          // trailing blanks removed, at most 33 characters
  bool includeZero = false;  // cards with quantity 0 are included
  bool wishList = false;     // only cards with quantity 0 are included
};

// "* " + memo + " *", the memo cut to 33 characters and trimmed on the right.
std::string FramedMemo(std::string_view memo);

// Steps the number of the last report written and returns the new name,
// which is also stored in `reportFileName`. Forward names a new report
// (after 999 comes 001); back gives a number back (001 goes to 000). An
// empty or unreadable name counts as SWREPORT.000, a negative number as 0.
enum class ReportStep { kForward, kBack };
std::string NextReportName(std::string& reportFileName, ReportStep step);

// The name for a new report: the next number that neither a report file
// nor a line of the index already has, stored in `reportFileName`. So a
// number stored behind the files (a program killed before it saved its
// settings) never replaces a report. Only when all 999 are taken does the
// plain next number come, as after 999.
std::string NextFreeReportName(DiskServices& disk, std::string& reportFileName);

// Lines 1 to 7 of a report file: banner, memo centred, heading between rules.
std::vector<std::string> ReportHeader(std::string_view memo);
// The line of one card found in `dataFileName`; `first` puts "$" before the
// three amounts (the first match line of a report).
std::string ReportMatchLine(std::string_view dataFileName, const CardRecord& card, bool first);
// The last line: the wish-list note, or the sums of quantity and value.
std::string ReportTotalLine(bool wishList, long quantityTotal, double valueTotal);
// The index line of a report file name ("SWREPORT.004" gives 004).
std::string ReportIndexLine(std::string_view reportName, std::string_view memo, long matches,
                            bool wishList, double valueTotal);

// One report file in the making. Lines are held until Commit, so a report
// that is cancelled, finds nothing or fails to be written never leaves a
// partial file behind, nor replaces an older report of the same number.
// They are held as the file's text, line ends included: one block of about
// 81 bytes a match, not a string each.
class ReportFile {
 public:
  ReportFile(std::string name, std::string_view memo, bool wishList);

  void AddMatch(std::string_view dataFileName, const CardRecord& card);

  const std::string& name() const { return name_; }
  long matches() const { return matches_; }
  long quantityTotal() const { return quantityTotal_; }
  double valueTotal() const { return valueTotal_; }
  // The memo line (line 3), whose length the search's disk estimate takes.
  const std::string& MemoLine() const { return memoLine_; }

  // Every line of the finished file: header, matches, rule and total line.
  std::vector<std::string> Lines() const;
  std::string IndexLine() const;

  // With at least one match: writes the file whole (replacing one of the
  // same name in one step), then appends its line to the index. Returns
  // false, writing nothing, for a report without matches. Disk failures go
  // to the handler; the index is only touched once the file is complete.
  bool Commit(DiskServices& disk);

 private:
  // The closing rule and the total line, with their line ends.
  std::string Ending() const;

  std::string name_;
  std::string memo_;
  bool wishList_;
  std::string text_;  // header and match lines, each ended by CR LF
  std::string memoLine_;
  long matches_ = 0;
  long quantityTotal_ = 0;
  double valueTotal_ = 0;
};

// The index lines with trailing blanks removed; of a longer index the newest
// 999, since after a wrap the oldest lines describe replaced reports. A
// missing index is failure 53.
std::vector<std::string> ReadReportIndex(DiskServices& disk);
// The report file an index line describes: "SWREPORT." and its first three
// characters.
std::string ReportNameOfIndexLine(std::string_view line);

}  // namespace sw
