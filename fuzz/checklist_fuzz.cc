// A checklist file of any bytes as the ADD form, add, wants and check read
// it. Whatever it names must be written and read back as the same
// checklist, with nothing to complain of the second time.
#include "data/checklist_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sw;
  const std::array<std::string, 3> fieldNames = {"Condition", "Position", "Special"};
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ChecklistRead read = DecodeChecklist(text, fieldNames);
  for (const auto& [number, entry] : read.checklist.entries) {
    fuzz::Require(number == entry.number && number >= 0 && number <= 999, "an entry is under its own number");
    fuzz::Require(entry.initial.size() == 2 && entry.lastName.size() == 16, "names keep the card's widths");
  }
  ChecklistRead again = DecodeChecklist(EncodeChecklist(read.checklist, fieldNames), fieldNames);
  fuzz::Require(again.error.empty() && again.problems.empty(), "a written checklist reads without a problem");
  fuzz::Require(again.checklist.entries == read.checklist.entries, "a written checklist reads back whole");
  return 0;
}
