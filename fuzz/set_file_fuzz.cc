// A set file of any bytes: opened and loaded as the sets workspace does,
// every set shown, sorted by each field of the set form and searched for.
// Sorting must keep every record exactly once.
#include "app/contexts.h"
#include "data/set_file.h"
#include "record_file_fuzz.h"
#include "sets/set_find_sort.h"
#include "sets/sets_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr const char* kName = "MIXDBSBL.SET";
  sw::fuzz::FuzzProgram f;
  sw::Program& p = f.program;
  p.selection.cardType = "BASEBALL";
  p.selection.cardTypeCode = "BSBL";
  p.selection.year = "SETs";
  p.selection.isSetFile = true;
  sw::SetTable& table = p.sets;
  if (!sw::fuzz::OpenFuzzedFile(f, table, kName, data, size, sw::OpenSetFile)) return 0;
  for (int position = 1; position <= table.Count(); ++position)
    sw::ShowSet(sw::SetContextOf(p), table.At(position), position, table.Count());
  const auto records = sw::fuzz::SortedRecords(table);
  for (int field = 1; field <= 8; ++field) {
    p.editor.cancelled = false;
    sw::SortSets(sw::SetContextOf(p), field);
    sw::fuzz::Require(sw::fuzz::SortedRecords(table) == records, "sorting keeps every record once");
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
