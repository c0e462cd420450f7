/*
 * Turns directory listings into the list of card files a report searches, and narrows or reorders
 * that list. Names pass from the disk through fixed 12-character entries, which BuildFileTable
 * cuts apart again by position, so both steps must agree on that layout. The two filters return
 * copies and leave their table alone, while SortByYear reorders the caller's table in place.
 */
#include "reports/file_table.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "text/convert.h"
#include "data/naming.h"

namespace sw {

namespace {

int YearNumber(std::string_view name) { return static_cast<int>(TextNumber(YearCodeOf(name))); }

// Splits at the first full stop, so "AB.D92" becomes "AB", six blanks, then ".D92".
std::string DirectoryEntry(const std::string& name) {
  size_t dot = name.find('.');
  if (dot == std::string::npos) return FixedText(name, 12);
  return FixedText(name.substr(0, dot), 8) + "." + FixedText(name.substr(dot + 1), 3);
}

// Keeps the table's order, so a filtered list stays sorted as its source was.
template <typename Keep>
std::vector<std::string> NamesWhere(const std::vector<std::string>& table, Keep keep) {
  std::vector<std::string> kept;
  std::copy_if(table.begin(), table.end(), std::back_inserter(kept), keep);
  return kept;
}

}  // namespace

std::vector<std::string> ListDirectory(DiskServices& disk, std::string pattern) {
  if (pattern.empty()) pattern = "*.*";
  std::vector<std::string> entries;
  for (const std::string& name : disk.FindFiles(pattern)) {
    if (!name.empty() && name[0] != '.') entries.push_back(DirectoryEntry(name));
  }
  return entries;
}

std::vector<std::string> BuildFileTable(DiskServices& disk, std::string_view cardTypeCode,
                                        const CollectionLimits& limits) {
  std::vector<std::string> table;
  const std::string pattern = CardFilesPattern(cardTypeCode);
  for (const std::string& entry : ListDirectory(disk, pattern)) {
    // Position 8 holds the full stop, so the extension starts at 9. Capitals must come before
    // sorting, because the duplicate removal below compares exact text and only sees neighbours.
    table.push_back(UpperCase(TrimRight(entry.substr(0, 8)) + "." + TrimRight(entry.substr(9))));
  }
  SortBySearchOrder(table, limits);
  // A collection copied from DOS may hold one file under two letter cases.
  table.erase(std::unique(table.begin(), table.end()), table.end());
  return table;
}

void SortByYear(std::vector<std::string>& table) {
  // Within a year by name, so that a report lists its files in a fixed order.
  std::vector<std::pair<int, std::string>> keyed;
  keyed.reserve(table.size());
  // The year is read before the name is moved out; the last loop refills the emptied slots.
  for (std::string& name : table) keyed.emplace_back(YearNumber(name), std::move(name));
  std::sort(keyed.begin(), keyed.end());
  for (size_t i = 0; i < keyed.size(); ++i) table[i] = std::move(keyed[i].second);
}

std::vector<std::string> FilesOfYear(const std::vector<std::string>& table,
                                     std::string_view yearCode) {
  return NamesWhere(table, [&](const std::string& name) { return YearCodeOf(name) == yearCode; });
}

std::vector<std::string> FilesOfManufacturer(const std::vector<std::string>& table,
                                             std::string_view code) {
  return NamesWhere(table, [&](const std::string& name) { return ManufacturerCodeOf(name) == code; });
}

}  // namespace sw
