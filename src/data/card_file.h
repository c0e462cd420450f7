// The card record, the open card file held whole in memory, and its safe
// save through a temporary file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/disk.h"
#include "data/record_file.h"
#include "data/selection.h"

namespace sw {

class Ui;

inline constexpr int kCardRecordBytes = 80;
inline constexpr int kCardCapacity = 50;

// One card. Text fields hold code-page-437 bytes padded with blanks.
struct CardRecord {
  std::string manufacturer = std::string(12, ' ');
  int16_t number = 0;
  std::string initial = std::string(2, ' ');
  std::string lastName = std::string(16, ' ');
  int16_t quantity = 0;
  double lowValue = 0;
  double highValue = 0;
  std::array<std::string, 3> userFields = {std::string(10, ' '), std::string(10, ' '),
                                           std::string(10, ' ')};

  // The 80 bytes of the file, little-endian.
  std::array<uint8_t, kCardRecordBytes> Encode() const;
  static CardRecord Decode(const uint8_t* bytes);
  bool operator==(const CardRecord&) const = default;
};

// The open card file: up to 50 cards at positions 1..count.
struct CardTable {
  std::vector<CardRecord> cards;  // cards[0] is position 1
  int current = 1;
  double totalValue = 0;
  bool changed = false;

  int Count() const { return static_cast<int>(cards.size()); }
  CardRecord& At(int position) { return cards[static_cast<size_t>(position - 1)]; }
  const CardRecord& At(int position) const { return cards[static_cast<size_t>(position - 1)]; }
  // The file as opened when it ends in part of a record: kept beside it as
  // a backup before the first save drops those bytes.
  std::string partialOriginal;

  void MarkChanged() { changed = true; }
  void Clear() {
    cards.clear();
    current = 1;
    totalValue = 0;
    changed = false;
    partialOriginal.clear();
  }
  // Sum over all cards of quantity times high value.
  double ComputeTotal() const;
};

// Opens the selection's card file as record file 1 (created empty when
// missing) and loads it with the "Reading data..." bar when it is longer
// than 20 cards. A file of more than 50 records is refused: the screen is
// cleared in 7 on 0, "Inappropriate file access." printed and the program
// ends (OversizedDataFile).
void OpenCardFile(Ui& ui, DiskServices& disk, CardTable& table, const std::string& fileName);
void LoadCards(Ui& ui, DiskServices& disk, CardTable& table, int count);
// Writes the card at a position to its record of the open file at once.
void WriteCard(DiskServices& disk, const CardTable& table, int position);
// Sorts the table by card number with "Indexing..." on row 24.
void IndexCards(Ui& ui, CardTable& table);
// Writes a changed table through a temporary file; closes the file either way.
void SaveCardFile(DiskServices& disk, CardTable& table, const std::string& fileName);

}  // namespace sw
