// The search behind a defined report: every record of the chosen card
// files is tested, the matches go to a new report file and its index line,
// with a progress display, Esc at any record, and a printed copy on request.
#pragma once

#include <cstdint>
#include <string>

#include "data/card_file.h"
#include "data/report_file.h"
#include "reports/report_screen.h"

namespace sw {

struct ReportContext;

inline constexpr long kMostReportMatches = 99999;
// Below this many bytes of assumed free space a report is abandoned.
inline constexpr int64_t kLeastReportSpace = 80000;

// Whether one card belongs in a report: the quantity rule (the wish list
// takes only quantity 0, otherwise quantity 0 only with includeZero), then
// the kind, then the second condition. Amounts must be strictly greater;
// texts must equal the whole field (in capitals, trailing blanks removed).
class CardMatcher {
 public:
  explicit CardMatcher(const ReportSpec& spec);
  bool Matches(const CardRecord& card) const;

 private:
  bool QuantityPasses(int quantity) const;
  bool KindPasses(const CardRecord& card) const;
  bool FilterPasses(const CardRecord& card) const;

  const ReportSpec& spec_;
  double amount_;
  double filterAmount_;
  std::string searchTerm_;  // in capitals
};

// Runs the report over spec.files and closes the " Report Info " window
// whose area the creation dialogue saved. `freeDiskSpace` is the drive's
// free space noted before the dialogue (negative: unknown). A report that
// is cancelled, finds nothing or runs short of space writes nothing and
// gives its number back; so does one whose writing fails.
void RunReport(const ReportContext& context, const ReportSpec& spec, int64_t freeDiskSpace,
               const reporting::SavedArea& reportInfo);

}  // namespace sw
