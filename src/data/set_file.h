// The complete-set record, the open set file held whole in memory, and its
// safe save through a temporary file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/disk.h"

namespace sw {

class Ui;

inline constexpr int kSetRecordBytes = 55;
inline constexpr int kSetCapacity = 999;

// One complete set. Text fields hold code-page-437 bytes padded with blanks;
// the card numbers are right-justified so that their text order is their
// numeric order. A new set spans from card "  1" with no last card yet.
struct SetRecord {
  // Never interpreted: kept as read so a record is always copied whole.
  std::array<uint8_t, 2> reserved{};
  std::string manufacturer = std::string(12, ' ');
  std::string year = std::string(4, ' ');
  std::string note = std::string(13, ' ');
  std::string firstNumber = "  1";
  std::string lastNumber = std::string(3, ' ');
  int16_t quantity = 0;
  double lowValue = 0;
  double highValue = 0;

  // The 55 bytes of the file, little-endian.
  std::array<uint8_t, kSetRecordBytes> Encode() const;
  static SetRecord Decode(const uint8_t* bytes);
  bool operator==(const SetRecord&) const = default;
};

// The open set file: up to 999 sets at positions 1..count.
struct SetTable {
  std::vector<SetRecord> sets;  // sets[0] is position 1
  int current = 1;
  double totalValue = 0;
  bool changed = false;  // deletions or a sort that only the final save writes

  int Count() const { return static_cast<int>(sets.size()); }
  SetRecord& At(int position) { return sets[static_cast<size_t>(position - 1)]; }
  const SetRecord& At(int position) const { return sets[static_cast<size_t>(position - 1)]; }
  // The file as opened when it ends in part of a record: kept beside it as
  // a backup before the first save drops those bytes.
  std::string partialOriginal;

  void MarkChanged() { changed = true; }
  void Clear() {
    sets.clear();
    current = 1;
    totalValue = 0;
    changed = false;
    partialOriginal.clear();
  }
  // Sum over all sets of quantity times high value.
  double ComputeTotal() const;
};

// Opens the set file as record file 1 (created empty when missing), empties
// the table and loads it, showing its total in the File Info panel (0 for an
// empty file). Showing the first set is the workspace's. A file of more than
// 999 records cannot be held without losing sets at the next save, so it is
// refused like an oversized card file: "Inappropriate file access." on a
// cleared screen and the program ends (OversizedDataFile).
void OpenSetFile(Ui& ui, DiskServices& disk, SetTable& table, const std::string& fileName);
// Reads records 1..count with the "Reading data..." bar when count is above
// 20, then shows the total, which becomes totalValue.
void LoadSets(Ui& ui, DiskServices& disk, SetTable& table, int count);
// Writes the set at a position to its record of the open file at once;
// leaves `changed` alone.
void WriteSet(DiskServices& disk, const SetTable& table, int position);
// Writes a changed table through a temporary file over the set file and clears
// `changed`; closes files 1 and 2 either way.
void SaveSetFile(DiskServices& disk, SetTable& table, const std::string& fileName);

}  // namespace sw
