// The open data file held whole in memory, for cards and for sets alike:
// loading it with the "Reading data..." bar, writing one record at once,
// and the safe save of the whole table through a temporary file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "text/convert.h"
#include "platform/disk.h"
#include "data/card_file.h"
#include "data/collection_limits.h"
#include "data/record_file.h"
#include "data/set_file.h"

namespace sw {

class Console;
class Ui;

// What the table needs to know of its kind of record.
template <class Record>
struct RecordKind;

template <>
struct RecordKind<CardRecord> {
  static constexpr int kBytes = kCardRecordBytes;
  static constexpr int kCapacity = kCardCapacity;
};

template <>
struct RecordKind<SetRecord> {
  static constexpr int kBytes = kSetRecordBytes;
  static constexpr int kCapacity = kSetCapacity;
};

// The open file: up to `capacity` records at positions 1..count.
template <class Record>
struct RecordTable {
  std::vector<Record> records;  // records[0] is position 1
  int current = 1;
  double totalValue = 0;
  // Set once the table holds a change that only the final save writes; from
  // then on the table need not match the file record for record.
  bool changed = false;
  // Set when the last save left the file without the table's records (the
  // user left without saving, or the table went beside a file changed
  // outside): the value history then has nothing to say of the file.
  bool notInFile = false;
  // How many records a file of this kind may hold.
  int capacity = RecordKind<Record>::kCapacity;

  // The file as opened when it ends in part of a record: kept beside it as
  // a backup before the first save drops those bytes.
  std::string partialOriginal;

  int Count() const { return static_cast<int>(records.size()); }
  bool IsFull() const { return Count() >= capacity; }
  Record& At(int position) { return records[static_cast<size_t>(position - 1)]; }
  const Record& At(int position) const { return records[static_cast<size_t>(position - 1)]; }
  void MarkChanged() { changed = true; }
  void Clear() {
    records.clear();
    current = 1;
    totalValue = 0;
    changed = false;
    notInFile = false;
    partialOriginal.clear();
  }
  // Sum over all records of quantity times high value; a price that is no
  // finite number counts as 0.
  double ComputeTotal() const {
    double total = 0;
    for (const auto& record : records) total += record.quantity * Countable(record.highValue);
    return total;
  }
};

using CardTable = RecordTable<CardRecord>;
using SetTable = RecordTable<SetRecord>;

// The bar on rows 23 and 24 while more than 20 records load: twenty
// blocks, one every count div 20 records (ReadingBlocksAfter).
class ReadingBar {
 public:
  ReadingBar(Ui& ui, int count);
  // Called before record `position` is read.
  void Advance(int position);
  // Blanks the bar's rows again.
  void Erase();

 private:
  Console& con_;
  int status_;
  bool shown_;
  int count_;
  int blocks_ = 0;
};

// The lines that refuse a file of `records` records, more than its table
// holds.
using OversizedMessage = std::function<std::vector<std::string>(long long records)>;

// A data file longer than its table: the screen is cleared in 7 on 0, the
// message's lines printed ("Inappropriate file access." when it is empty)
// and the program ends.
[[noreturn]] void RefuseOversizedFile(Ui& ui, DiskServices& disk, long long records = 0,
                                      const OversizedMessage& message = {});

// A data file whose length is not a whole number of records: row 24 names
// the file and the bytes after the last whole record until a key is
// pressed, and the table keeps the file as opened for its backup. Nothing
// is said of a whole file.
void NoticePartialRecord(Ui& ui, DiskServices& disk, const std::string& fileName,
                         int recordBytes, std::string& partialOriginal);

// Reads records 1..count of file 1 into the table with the reading bar and
// makes their total the table's total.
template <class Record>
void LoadTable(Ui& ui, DiskServices& disk, RecordTable<Record>& table, int count) {
  ReadingBar bar(ui, count);
  uint8_t bytes[RecordKind<Record>::kBytes];
  double total = 0;
  table.records.clear();
  table.records.reserve(static_cast<size_t>(count));
  for (int a = 1; a <= count; ++a) {
    bar.Advance(a);
    disk.GetRecord(1, a, bytes);
    table.records.push_back(Record::Decode(bytes));
    total += table.records.back().quantity * Countable(table.records.back().highValue);
  }
  bar.Erase();
  table.totalValue = total;
}

// Opens the file as record file 1 (created empty when missing), empties the
// table and loads it. A file of more records than the table holds cannot be
// kept without losing records at the next save: RefuseOversizedFile with
// the message.
template <class Record>
void OpenTable(Ui& ui, DiskServices& disk, RecordTable<Record>& table,
               const std::string& fileName, const OversizedMessage& oversized = {}) {
  table.Clear();
  disk.OpenRecordFile(fileName, 1, RecordKind<Record>::kBytes);
  int64_t count = disk.FileLength(1) / RecordKind<Record>::kBytes;
  if (count > table.capacity) RefuseOversizedFile(ui, disk, count, oversized);
  if (count > 0) LoadTable(ui, disk, table, static_cast<int>(count));
  NoticePartialRecord(ui, disk, fileName, RecordKind<Record>::kBytes, table.partialOriginal);
}

// Writes the record at a position to its record of the open file; leaves
// `changed` alone.
template <class Record>
void WriteRecord(DiskServices& disk, const RecordTable<Record>& table, int position) {
  auto bytes = table.At(position).Encode();
  disk.PutRecord(1, position, bytes.data());
}

// A record reaches the file at once only while the table still matches the
// file record for record. Once it is changed (sorted, a record deleted)
// positions and records differ, and writing one would overwrite another
// record in the file; the save at the end writes the whole table. Changed
// from the DOS program, whose sets workspace went on writing sets at once
// after a delete or a sort: a crash before the final save then lost a set
// the user never touched.
// A file another program changed since it was read no longer matches the
// table either: nothing is written into it, and the save keeps the table
// beside it.
template <class Record>
void WriteAtOnce(DiskServices& disk, RecordTable<Record>& table, int position) {
  if (!table.changed && disk.ChangedOutside(1)) table.MarkChanged();
  if (!table.changed) WriteRecord(disk, table, position);
}

// Writes a changed table through a temporary file over the file and clears
// `changed`; closes files 1 and 2 either way. A file another program
// changed since it was read stays as that program left it: the table goes
// to a kept copy beside it (DiskServices::WriteKeptCopy), which the notice
// of the disk names.
template <class Record>
void SaveTable(DiskServices& disk, RecordTable<Record>& table, const std::string& fileName) {
  if (!table.changed) {
    disk.Close(1);
    disk.Close(2);
    table.notInFile = false;
    return;
  }
  constexpr int kBytes = RecordKind<Record>::kBytes;
  std::vector<uint8_t> bytes;
  bytes.reserve(table.records.size() * kBytes);
  for (const auto& record : table.records) {
    auto encoded = record.Encode();
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
  }
  if (disk.ChangedOutside(1)) {
    disk.WriteKeptCopy(fileName, std::string(bytes.begin(), bytes.end()));
    table.partialOriginal.clear();
    disk.Close(1);
    disk.Close(2);
    table.changed = false;
    table.notInFile = true;
    return;
  }
  KeepPartialOriginal(disk, table.partialOriginal, fileName);
  // A crash at any moment leaves either the old records or the new ones.
  table.notInFile = !SaveThroughTemporaryFile(disk, bytes, kBytes, fileName);
  table.changed = false;
}

// The names the two workspaces give these operations.
// The card table holds the limits' cards a file; a longer file is refused
// with OversizedCardFileMessage.
void OpenCardFile(Ui& ui, DiskServices& disk, CardTable& table, const std::string& name,
                  const CollectionLimits& limits = CollectionLimits::Classic());
inline void WriteCard(DiskServices& disk, const CardTable& table, int position) {
  WriteRecord(disk, table, position);
}
inline void SaveCardFile(DiskServices& disk, CardTable& table, const std::string& name) {
  SaveTable(disk, table, name);
}
// Opens and loads the set file and shows its total in the File Info panel
// (0 for an empty file); showing the first set is the workspace's.
void OpenSetFile(Ui& ui, DiskServices& disk, SetTable& table, const std::string& name);
inline void WriteSet(DiskServices& disk, const SetTable& table, int position) {
  WriteRecord(disk, table, position);
}
inline void SaveSetFile(DiskServices& disk, SetTable& table, const std::string& name) {
  SaveTable(disk, table, name);
}

}  // namespace sw
