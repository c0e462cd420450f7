/*
 * Decides which years a collection offers, how many cards a file may hold, and how the two year
 * digits of a file name are read. Callers build a limits value first and pass it to the functions
 * that depend on it; nothing is kept between calls. Digits from 50 up mean the same year under
 * either kind of limits, while lower ones name a year only under modern limits, and the search
 * order rests on that reading.
 */
#include "data/collection_limits.h"

#include <algorithm>
#include <utility>

#include "text/convert.h"
#include "data/card_file.h"
#include "data/naming.h"

namespace sw {

namespace {

constexpr int kFirstYear = 1950;
constexpr int kClassicLastYear = 1992;
constexpr int kClassicCards = kCardCapacity;
// Two-digit years 00 to 49 belong to this century; 50 to 99 to the last.
constexpr int kNewestModernYear = 2049;
constexpr int kModernCards = 999;
constexpr int kBarBlocks = 20;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::vector<std::string> YearsNewestFirst(const CollectionLimits& limits) {
  std::vector<std::string> years;
  // One more than the difference counts both end years, and two more leave room for the entries
  // the callers append: 42 + 3 = 45 for the classic selection.
  years.reserve(static_cast<size_t>(limits.lastYear - limits.firstYear + 3));
  for (int year = limits.lastYear; year >= limits.firstYear; --year)
    years.push_back(" " + std::to_string(year) + " ");
  return years;
}

}  // namespace

CollectionLimits CollectionLimits::Classic() {
  return {LimitsKind::kClassic, kFirstYear, kClassicLastYear, kClassicCards};
}

CollectionLimits CollectionLimits::Modern(int currentYear) {
  // The clamp also covers a date that could not be read: YearOfDate's 0 becomes 1992, as 1985
  // would, and 2077 becomes 2049.
  return {LimitsKind::kModern, kFirstYear,
          std::clamp(currentYear, kClassicLastYear, kNewestModernYear), kModernCards};
}

CollectionLimits CollectionLimits::Of(LimitsKind kind, int currentYear) {
  return kind == LimitsKind::kModern ? Modern(currentYear) : Classic();
}

std::string LimitsName(LimitsKind kind) {
  return kind == LimitsKind::kModern ? "modern" : "classic";
}

int YearOfDate(std::string_view mmddyyyy) {
  size_t dash = mmddyyyy.rfind('-');
  std::string_view year = dash == std::string_view::npos ? mmddyyyy : mmddyyyy.substr(dash + 1);
  // Exactly four digits are let through, so std::stoi can neither throw nor overflow: "03-15-2024"
  // gives 2024, "03-15-24" gives 0.
  if (year.size() != 4 || !std::all_of(year.begin(), year.end(), IsDigit)) return 0;
  return std::stoi(std::string(year));
}

std::vector<std::string> SelectionYearList(const CollectionLimits& limits) {
  std::vector<std::string> years = YearsNewestFirst(limits);
  years.emplace_back("<RARE>");
  years.emplace_back(" SETs ");
  return years;
}

std::vector<std::string> ReportYearList(const CollectionLimits& limits) {
  std::vector<std::string> years = YearsNewestFirst(limits);
  years.emplace_back("<RARE>");
  return years;
}

std::string YearExtension(int year) {
  const int twoDigits = year % 100;
  const char digits[] = {static_cast<char>('0' + twoDigits / 10), static_cast<char>('0' + twoDigits % 10)};
  // The length is passed because the two characters have no terminating zero.
  return DataFileNameOf("", DataKind::kYear, std::string_view(digits, 2));
}

FileYear YearOfExtension(std::string_view extension, const CollectionLimits& limits) {
  if (!extension.empty() && extension[0] == '.') extension.remove_prefix(1);
  if (extension.size() != 3 || UpperCase(extension[0]) != 'D') return {};
  const char tens = UpperCase(extension[1]);
  const char units = UpperCase(extension[2]);
  if (tens == 'R' && units == 'R') return {FileYear::Kind::kRare, 0};
  if (!IsDigit(tens) || !IsDigit(units)) return {};
  const int twoDigits = (tens - '0') * 10 + (units - '0');
  // The split is at 50, so "D87" is 1987 under both kinds, while "D05" goes on to be 2005 under
  // modern limits and nothing under classic ones.
  if (twoDigits >= kFirstYear % 100) return {FileYear::Kind::kYear, 1900 + twoDigits};
  if (!limits.IsModern()) return {};
  return {FileYear::Kind::kYear, 2000 + twoDigits};
}

FileYear YearOfFileName(std::string_view fileName, const CollectionLimits& limits) {
  size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return {};
  return YearOfExtension(fileName.substr(dot), limits);
}

int SearchOrderKey(std::string_view fileName, const CollectionLimits& limits) {
  if (limits.IsModern()) {
    // The full year is needed once two centuries are in play: by two digits alone, .D05 would sort
    // before .D99.
    FileYear year = YearOfFileName(fileName, limits);
    if (year.kind == FileYear::Kind::kYear) return year.year;
  }
  // "RR" reads as 0, so the rare cards come first.
  return static_cast<int>(TextNumber(YearCodeOf(fileName)));
}

void SortBySearchOrder(std::vector<std::string>& names, const CollectionLimits& limits) {
  std::vector<std::pair<int, std::string>> keyed;
  keyed.reserve(names.size());
  // std::move is only a cast here, so the key is still computed from the whole name before the
  // pair takes the string over.
  for (std::string& name : names) keyed.emplace_back(SearchOrderKey(name, limits), std::move(name));
  std::sort(keyed.begin(), keyed.end());
  for (size_t i = 0; i < keyed.size(); ++i) names[i] = std::move(keyed[i].second);
}

int ReadingBlocksAfter(int records, int position) {
  if (records <= kBarBlocks || position < 1) return 0;
  // The guard above keeps the divisor at 1 or more. With 50 records a block stands for 50 / 20 =
  // 2, so position 7 shows 3 blocks and position 50 would show 25, which is cut to 20.
  return std::min(kBarBlocks, std::min(position, records) / (records / kBarBlocks));
}

std::vector<std::string> OversizedCardFileMessage(std::string_view fileName, long long records,
                                                  const CollectionLimits& limits) {
  std::vector<std::string> lines;
  lines.push_back(std::string(fileName) + " holds " + std::to_string(records) + " cards.");
  lines.push_back("This collection keeps at most " + std::to_string(limits.cardsPerFile) +
                  " cards in a file (" + LimitsName(limits.kind) + " limits).");
  if (!limits.IsModern()) {
    lines.push_back("Run \"stackwise limits --modern\" to allow up to " +
                    std::to_string(CollectionLimits::Modern(0).cardsPerFile) +
                    " cards in a file.");
  }
  return lines;
}

}  // namespace sw
