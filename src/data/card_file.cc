/*
 * Turns cards into 80-byte records and back, and moves a card file between the disk and a
 * CardTable. OpenCardFile opens the file as number 1 and fills the table through LoadCards;
 * WriteCard and SaveCardFile rely on that same number. WriteCard puts a single record, while
 * SaveCardFile writes the whole table, and only when its changed flag is set.
 */
#include "data/card_file.h"

#include <cstring>

#include "console/convert.h"
#include "console/failure.h"
#include "console/ui.h"
#include "data/quicksort.h"
#include "data/record_file.h"

namespace sw {

using namespace bytes;

// The fields lie end to end: 12 + 2 + 2 + 16 + 2 + 8 + 8 + 3 times 10 bytes make 80. Decode reads
// the same offsets, so the two must change together.
std::array<uint8_t, kCardRecordBytes> CardRecord::Encode() const {
  std::array<uint8_t, kCardRecordBytes> bytes{};
  PutText(&bytes[0], manufacturer, 12);
  PutInt16(&bytes[12], number);
  PutText(&bytes[14], initial, 2);
  PutText(&bytes[16], lastName, 16);
  PutInt16(&bytes[32], quantity);
  PutDouble(&bytes[34], lowValue);
  PutDouble(&bytes[42], highValue);
  for (int f = 0; f < 3; ++f) PutText(&bytes[50 + 10 * f], userFields[f], 10);
  return bytes;
}

// Each field is built once from its bytes, not made blank first and then
// replaced: a report decodes every card of every file of a card type.
CardRecord CardRecord::Decode(const uint8_t* bytes) {
  // The values match the members by position, so they must keep the order in which CardRecord
  // declares them.
  return CardRecord{GetText(bytes, 12),
                    GetInt16(bytes + 12),
                    GetText(bytes + 14, 2),
                    GetText(bytes + 16, 16),
                    GetInt16(bytes + 32),
                    GetDouble(bytes + 34),
                    GetDouble(bytes + 42),
                    {GetText(bytes + 50, 10), GetText(bytes + 60, 10), GetText(bytes + 70, 10)}};
}

double CardTable::ComputeTotal() const {
  double total = 0;
  for (const auto& card : cards) total += card.quantity * Countable(card.highValue);
  return total;
}

void OpenCardFile(Ui& ui, DiskServices& disk, CardTable& table, const std::string& fileName) {
  table.Clear();
  disk.OpenRecordFile(fileName, 1, kCardRecordBytes);
  // Integer division counts whole records only: 4050 bytes give 50 cards, and the 50 bytes left
  // over do not count against the capacity.
  int64_t count = disk.FileLength(1) / kCardRecordBytes;
  if (count > kCardCapacity) RefuseOversizedFile(ui, disk);
  table.current = 1;
  if (count > 0) LoadCards(ui, disk, table, static_cast<int>(count));
  NoticePartialRecord(ui, disk, fileName, kCardRecordBytes, table.partialOriginal);
}

void LoadCards(Ui& ui, DiskServices& disk, CardTable& table, int count) {
  ReadingBar bar(ui, count);
  uint8_t bytes[kCardRecordBytes];
  double total = 0;
  table.cards.clear();
  table.cards.reserve(static_cast<size_t>(count));
  for (int a = 1; a <= count; ++a) {
    bar.Advance(a);
    disk.GetRecord(1, a, bytes);
    table.cards.push_back(CardRecord::Decode(bytes));
    total += table.cards.back().quantity * Countable(table.cards.back().highValue);
  }
  bar.Erase();
  table.totalValue = total;
}

// A card's position in the table is also its record number in the file.
void WriteCard(DiskServices& disk, const CardTable& table, int position) {
  auto bytes = table.At(position).Encode();
  disk.PutRecord(1, position, bytes.data());
}

void IndexCards(Ui& ui, CardTable& table) {
  table.MarkChanged();
  int status = ui.Scheme().statusBackground;
  ui.ClearRow24(31, status);
  ui.CenterText(24, "Indexing...");
  std::vector<double> keys;
  keys.reserve(table.cards.size());
  for (const auto& card : table.cards) keys.push_back(card.number);
  // The sort works on copies of the card numbers; the second callback swaps the cards themselves,
  // without which the table would keep its old order.
  QuickSortKeys(
      keys, [](double a, double b) { return a < b; },
      [&](int a, int b) { std::swap(table.At(a), table.At(b)); });
  ui.ClearRow24(31, status);
}

void SaveCardFile(DiskServices& disk, CardTable& table, const std::string& fileName) {
  if (!table.changed) {
    disk.Close(1);
    return;
  }
  std::vector<uint8_t> records;
  records.reserve(table.cards.size() * kCardRecordBytes);
  for (const auto& card : table.cards) {
    auto record = card.Encode();
    records.insert(records.end(), record.begin(), record.end());
  }
  // Comes before the file is replaced, since the new one is built from whole records alone.
  KeepPartialOriginal(disk, table.partialOriginal, fileName);
  // A crash at any moment leaves either the old cards or the new ones.
  SaveThroughTemporaryFile(disk, records, kCardRecordBytes, fileName);
  table.changed = false;
}

}  // namespace sw
