// A card file of any bytes: opened and loaded as the workspace does, every
// card shown, indexed, sorted by each field of the form and written as a
// report line. Sorting must keep every record exactly once.
#include <algorithm>
#include <array>
#include <vector>

#include "cards/sort.h"
#include "workspace/workspace_screen.h"
#include "cards/card_screen.h"
#include "data/card_file.h"
#include "workspace/record_table.h"
#include "data/report_file.h"
#include "fuzz_support.h"

namespace {

using Encoded = std::array<uint8_t, sw::kCardRecordBytes>;

std::vector<Encoded> SortedRecords(const sw::CardTable& table) {
  std::vector<Encoded> records;
  for (const auto& card : table.records) records.push_back(card.Encode());
  std::sort(records.begin(), records.end());
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr const char* kName = "MIXDBSBL.D87";
  sw::fuzz::WriteScratchFile(kName, data, size);
  sw::fuzz::FuzzProgram f;
  sw::Program& p = f.program;
  p.selection.cardType = "BASEBALL";
  p.selection.cardTypeCode = "BSBL";
  p.selection.year = "1987";
  p.selection.fileName = kName;
  // A part record at the end is told on row 24 until a key is pressed.
  if (size % sw::kCardRecordBytes != 0) f.backend.AddKeys(" ");
  try {
    sw::OpenCardFile(p.ui, p.disk, p.cards, kName);
  } catch (const sw::OversizedDataFile&) {
    sw::fuzz::Require(size / sw::kCardRecordBytes > sw::kCardCapacity, "a file that fits refused");
    return 0;
  }
  sw::CardTable& table = p.cards;
  sw::fuzz::Require(table.Count() == static_cast<int>(size / sw::kCardRecordBytes),
                    "every whole record loaded");
  for (int position = 1; position <= table.Count(); ++position) {
    sw::ShowCard(p, position, table.Count());
    sw::ReportMatchLine(kName, table.At(position), position == 1);
  }
  const std::vector<Encoded> records = SortedRecords(table);
  sw::IndexCards(p.ui, table);
  for (int field = 1; field <= 10; ++field) {
    p.editor.cancelled = false;
    sw::SortCards(p, field);
    sw::fuzz::Require(SortedRecords(table) == records, "sorting keeps every record once");
  }
  sw::SaveCardFile(p.disk, table, kName);
  return 0;
}
