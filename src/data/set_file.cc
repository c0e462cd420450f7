/*
 * Moves set records between a fixed-length record file and a table in memory. OpenSetFile opens
 * the data file as file 1 and fills the table through LoadSets. WriteSet puts a single record back
 * into that open file, while SaveSetFile rewrites the whole file from the table. Encode and Decode
 * share one byte layout, so their offsets must change together.
 */
#include "data/set_file.h"

#include <cstring>

#include "console/convert.h"
#include "console/failure.h"
#include "console/total_display.h"
#include "console/ui.h"
#include "data/record_file.h"

namespace sw {

using namespace bytes;

std::array<uint8_t, kSetRecordBytes> SetRecord::Encode() const {
  std::array<uint8_t, kSetRecordBytes> bytes{};
  // The two reserved bytes come unchanged from Decode, so a rewritten file keeps them.
  bytes[0] = reserved[0];
  bytes[1] = reserved[1];
  PutText(&bytes[2], manufacturer, 12);
  PutText(&bytes[14], year, 4);
  PutText(&bytes[18], note, 13);
  PutText(&bytes[31], firstNumber, 3);
  PutText(&bytes[34], lastNumber, 3);
  PutInt16(&bytes[37], quantity);
  PutDouble(&bytes[39], lowValue);
  PutDouble(&bytes[47], highValue);
  return bytes;
}

SetRecord SetRecord::Decode(const uint8_t* bytes) {
  SetRecord set;
  set.reserved = {bytes[0], bytes[1]};
  set.manufacturer = GetText(bytes + 2, 12);
  set.year = GetText(bytes + 14, 4);
  set.note = GetText(bytes + 18, 13);
  set.firstNumber = GetText(bytes + 31, 3);
  set.lastNumber = GetText(bytes + 34, 3);
  set.quantity = GetInt16(bytes + 37);
  set.lowValue = GetDouble(bytes + 39);
  set.highValue = GetDouble(bytes + 47);
  return set;
}

double SetTable::ComputeTotal() const {
  double total = 0;
  for (const auto& set : sets) total += set.quantity * Countable(set.highValue);
  return total;
}

void OpenSetFile(Ui& ui, DiskServices& disk, SetTable& table, const std::string& fileName) {
  disk.OpenRecordFile(fileName, 1, kSetRecordBytes);
  // The division counts whole records only; a part record at the end is left to
  // NoticePartialRecord below.
  int64_t count = disk.FileLength(1) / kSetRecordBytes;
  if (count > kSetCapacity) RefuseOversizedFile(ui, disk);
  table.Clear();
  if (count > 0) {
    LoadSets(ui, disk, table, static_cast<int>(count));
  } else {
    ShowTotal(ui, table.totalValue, table.totalValue);
  }
  NoticePartialRecord(ui, disk, fileName, kSetRecordBytes, table.partialOriginal);
}

void LoadSets(Ui& ui, DiskServices& disk, SetTable& table, int count) {
  ReadingBar bar(ui, count);
  uint8_t bytes[kSetRecordBytes];
  // Summed apart from table.totalValue, so ShowTotal gets the value from before the loop beside
  // the new sum.
  double running = 0;
  table.sets.clear();
  table.sets.reserve(static_cast<size_t>(count));
  for (int a = 1; a <= count; ++a) {
    bar.Advance(a);
    disk.GetRecord(1, a, bytes);
    table.sets.push_back(SetRecord::Decode(bytes));
    running += table.sets.back().quantity * Countable(table.sets.back().highValue);
  }
  bar.Erase();
  ShowTotal(ui, table.totalValue, running);
}

void WriteSet(DiskServices& disk, const SetTable& table, int position) {
  auto bytes = table.At(position).Encode();
  disk.PutRecord(1, position, bytes.data());
}

void SaveSetFile(DiskServices& disk, SetTable& table, const std::string& fileName) {
  // Without changes the files are only closed; otherwise SaveThroughTemporaryFile closes them.
  if (!table.changed) {
    disk.Close(1);
    disk.Close(2);
    return;
  }
  std::vector<uint8_t> records;
  records.reserve(table.sets.size() * kSetRecordBytes);
  for (const auto& set : table.sets) {
    auto record = set.Encode();
    records.insert(records.end(), record.begin(), record.end());
  }
  // The backup comes before the save: if writing it throws, the data file has not been replaced
  // yet.
  KeepPartialOriginal(disk, table.partialOriginal, fileName);
  SaveThroughTemporaryFile(disk, records, kSetRecordBytes, fileName);
  // An exception from the save skips this line, so the table stays marked as changed.
  table.changed = false;
}

}  // namespace sw
