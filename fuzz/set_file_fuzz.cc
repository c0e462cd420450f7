// A set file of any bytes: opened and loaded as the sets workspace does,
// every set shown, sorted by each field of the set form and searched for.
// Sorting must keep every record exactly once.
#include <algorithm>
#include <array>
#include <vector>

#include "data/set_file.h"
#include "workspace/record_table.h"
#include "fuzz_support.h"
#include "sets/set_find_sort.h"
#include "sets/sets_screen.h"

namespace {

using Encoded = std::array<uint8_t, sw::kSetRecordBytes>;

std::vector<Encoded> SortedRecords(const sw::SetTable& table) {
  std::vector<Encoded> records;
  for (const auto& set : table.records) records.push_back(set.Encode());
  std::sort(records.begin(), records.end());
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr const char* kName = "MIXDBSBL.SET";
  sw::fuzz::WriteScratchFile(kName, data, size);
  sw::fuzz::FuzzProgram f;
  sw::Program& p = f.program;
  p.selection.cardType = "BASEBALL";
  p.selection.cardTypeCode = "BSBL";
  p.selection.year = "SETs";
  p.selection.isSetFile = true;
  p.selection.fileName = kName;
  // A part record at the end is told on row 24 until a key is pressed.
  if (size % sw::kSetRecordBytes != 0) f.backend.AddKeys(" ");
  try {
    sw::OpenSetFile(p.ui, p.disk, p.sets, kName);
  } catch (const sw::OversizedDataFile&) {
    sw::fuzz::Require(size / sw::kSetRecordBytes > sw::kSetCapacity, "a file that fits refused");
    return 0;
  }
  sw::SetTable& table = p.sets;
  sw::fuzz::Require(table.Count() == static_cast<int>(size / sw::kSetRecordBytes),
                    "every whole record loaded");
  for (int position = 1; position <= table.Count(); ++position)
    sw::ShowSet(p, table.At(position), position, table.Count());
  const std::vector<Encoded> records = SortedRecords(table);
  for (int field = 1; field <= 8; ++field) {
    p.editor.cancelled = false;
    sw::SortSets(p, field);
    sw::fuzz::Require(SortedRecords(table) == records, "sorting keeps every record once");
    if (table.Count() > 0) {
      sw::SetSearch search{table.At(table.Count()), field};
      int found = sw::FindMatching(table, search, 1);
      sw::fuzz::Require(found >= 0 && found <= table.Count(), "a search finds a position");
    }
  }
  table.MarkChanged();
  sw::SaveSetFile(p.disk, table, kName);
  return 0;
}
