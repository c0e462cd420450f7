/*
 * Prints a collection's limits or switches them. A switch runs through SwitchTo, which holds the
 * directory lock while it reads the setting, scans the card files if the target is classic, and
 * writes the setting; a plain print only reads, without the lock. Both paths end in PrintLimits.
 */
#include "interchange/limits_command.h"

#include <algorithm>
#include <ostream>
#include <system_error>

#include "platform/clock.h"
#include "platform/directory_lock.h"
#include "platform/failure.h"
#include "platform/file_door.h"
#include "data/card_file.h"
#include "data/collection_limits.h"
#include "data/limits_setting.h"
#include "interchange/command_steps.h"

namespace sw {

namespace {

// Names come from the directory: no byte of one reaches the terminal raw.
std::string PrintableName(const std::string& name) {
  std::string shown;
  for (unsigned char c : name) shown += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
  return shown;
}

int CurrentYear(const LimitsOptions& options) {
  if (options.currentYear != 0) return options.currentYear;
  SystemClock clock(/*instant=*/true);
  return YearOfDate(clock.Today());
}

void PrintLimits(const CollectionLimits& limits, std::ostream& out) {
  out << "Limits: " << LimitsName(limits.kind) << "\n"
      << "Years: " << limits.firstYear << " to " << limits.lastYear << "\n"
      << "Cards per file: " << limits.cardsPerFile << "\n";
}

// The reasons a card file does not fit the classic limits, or "" when it
// fits. Years are read the modern way: .D05 is 2005, whatever the setting.
std::string ClassicMisfit(const std::string& name, long long records) {
  const CollectionLimits classic = CollectionLimits::Classic();
  // The year comes from the file name alone; the records are never opened.
  const FileYear year = YearOfFileName(name, CollectionLimits::Modern(0));
  std::string reasons;
  if (year.kind == FileYear::Kind::kYear && year.year > classic.lastYear)
    reasons = "cards of " + std::to_string(year.year) + ", a year after " +
              std::to_string(classic.lastYear);
  // Exactly 50 cards still fit. A .D05 file of 60 cards breaks both limits and gives "cards of
  // 2005, a year after 1992; 60 cards, more than 50".
  if (records > classic.cardsPerFile) {
    if (!reasons.empty()) reasons += "; ";
    reasons += std::to_string(records) + " cards, more than " +
               std::to_string(classic.cardsPerFile);
  }
  return reasons;
}

int SwitchTo(LimitsKind kind, const LimitsOptions& options, std::ostream& out,
             std::ostream& err) {
  // Held until the function returns, so no other holder of this lock can add cards between the
  // scan and the write.
  std::optional<DirectoryLock> lock = interchange::LockCollection(options.directory, err);
  if (!lock) return 1;
  DiskServices disk(options.directory);
  const LimitsSetting setting = ReadLimitsSetting(disk);
  // Only classic limits can shut cards out. The scan runs even when the setting is classic
  // already, hence the two endings of the message; a refusal returns before anything is written.
  if (kind == LimitsKind::kClassic) {
    std::vector<std::string> misfits = FilesBeyondClassicLimits(disk);
    if (!misfits.empty()) {
      for (const std::string& line : misfits) err << line << "\n";
      err << (setting.kind == LimitsKind::kModern
                  ? "The limits stay modern: classic limits would leave these cards unreachable.\n"
                  : "These cards lie outside the classic limits: stackwise limits --modern "
                    "reaches them.\n");
      return 1;
    }
  }
  try {
    // A setting read with a warning is written again even if its kind matches; otherwise repeating
    // a switch leaves the file alone.
    if (setting.kind != kind || !setting.warning.empty()) WriteLimitsSetting(disk, kind);
  } catch (const Failure& failure) {
    err << kLimitsFileName << " cannot be written (failure " << failure.code()
        << ", see page 16 of the manual).\n";
    return 1;
  }
  PrintLimits(CollectionLimits::Of(kind, CurrentYear(options)), out);
  return 0;
}

}  // namespace

std::vector<std::string> FilesBeyondClassicLimits(DiskServices& disk) {
  std::vector<std::string> lines;
  for (const std::string& name : disk.FindFiles(kAnyCardFile)) {
    if (YearOfFileName(name, CollectionLimits::Modern(0)).kind == FileYear::Kind::kNone) continue;
    const std::optional<int64_t> bytes = RegularFileSize(disk.PathOf(name));
    if (!bytes) continue;
    // Whole-number division: a partial record at the end of the file is not counted.
    const std::string reasons =
        ClassicMisfit(name, static_cast<long long>(*bytes / kCardRecordBytes));
    if (!reasons.empty()) lines.push_back(PrintableName(name) + ": " + reasons);
  }
  // Sorting makes the report independent of the order in which the directory lists its files.
  std::sort(lines.begin(), lines.end());
  return lines;
}

int RunLimitsCommand(const LimitsOptions& options, std::ostream& out, std::ostream& err) {
  if (!IsFolder(options.directory)) {
    err << "No collection directory " << PrintableName(options.directory) << ".\n";
    return 1;
  }
  switch (options.action) {
    case LimitsOptions::Action::kModern:
      return SwitchTo(LimitsKind::kModern, options, out, err);
    case LimitsOptions::Action::kClassic:
      return SwitchTo(LimitsKind::kClassic, options, out, err);
    case LimitsOptions::Action::kPrint:
      break;
  }
  DiskServices disk(options.directory);
  const LimitsSetting setting = ReadLimitsSetting(disk);
  // A warning does not stop the print: the limits still follow on `out` and the result is 0.
  if (!setting.warning.empty()) err << PrintableName(setting.warning) << "\n";
  PrintLimits(CollectionLimits::Of(setting.kind, CurrentYear(options)), out);
  return 0;
}

}  // namespace sw
