// What the card-file and set-file targets share: the fuzzed bytes opened as
// the workspace opens its file, and the records compared without their order.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "fuzz_support.h"
#include "workspace/record_table.h"

namespace sw::fuzz {

// The table's records as file bytes, sorted: equal before and after a sort
// of the table exactly when the sort kept every record once.
template <class Record>
std::vector<std::array<uint8_t, RecordKind<Record>::kBytes>> SortedRecords(
    const RecordTable<Record>& table) {
  std::vector<std::array<uint8_t, RecordKind<Record>::kBytes>> records;
  for (const auto& record : table.records) records.push_back(record.Encode());
  std::sort(records.begin(), records.end());
  return records;
}

// Writes the bytes as the file `name` and opens it into the table with
// open(ui, disk, table, name), answering the part-record notice. False when
// the file was refused as too large, which it must be only when it is.
template <class Record, class Open>
bool OpenFuzzedFile(FuzzProgram& f, RecordTable<Record>& table, const char* name,
                    const uint8_t* data, size_t size, Open open) {
  constexpr size_t kBytes = RecordKind<Record>::kBytes;
  WriteScratchFile(name, data, size);
  f.program.selection.fileName = name;
  // A part record at the end is told on row 24 until a key is pressed.
  if (size % kBytes != 0) f.backend.AddKeys(" ");
  try {
    open(f.program.ui, f.program.disk, table, name);
  } catch (const OversizedDataFile&) {
    Require(size / kBytes > static_cast<size_t>(RecordKind<Record>::kCapacity),
            "a file that fits refused");
    return false;
  }
  Require(table.Count() == static_cast<int>(size / kBytes), "every whole record loaded");
  return true;
}

}  // namespace sw::fuzz
