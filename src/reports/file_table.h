// The card files a report searches: every year file and rare-cards file of
// one card type, found by the naming rule of the data files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"
#include "data/collection_limits.h"

namespace sw {

// The directory entries matching a pattern of "?" and "*" (an empty one is
// "*.*"), as the file system lists them, leaving out names that begin with
// a full stop. Each entry is 12 characters: the name part filled with
// blanks to 8, the full stop and the extension (a name without extension
// is filled to 12).
std::vector<std::string> ListDirectory(DiskServices& disk, std::string pattern);

// The names of the card and rare-cards files of a card type, matching
// "????" + code + ".D??" (set files are not among them), in capitals, in
// the limits' search order (SortBySearchOrder): rare-cards files first and
// then by year. Empty when there is none.
std::vector<std::string> BuildFileTable(
    DiskServices& disk, std::string_view cardTypeCode,
    const CollectionLimits& limits = CollectionLimits::Classic());

// Orders by the number in the last two characters of each name, so "RR"
// (0) comes first; names of the same year go by name.
void SortByYear(std::vector<std::string>& table);

// The names whose last two characters are the year code ("92", or "RR").
std::vector<std::string> FilesOfYear(const std::vector<std::string>& table,
                                     std::string_view yearCode);
// The names whose first four characters are the manufacturer code
// ("TOPS", or "MIXD" for the mixed files).
std::vector<std::string> FilesOfManufacturer(const std::vector<std::string>& table,
                                             std::string_view code);

}  // namespace sw
