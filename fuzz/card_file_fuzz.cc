// A card file of any bytes: opened and loaded as the workspace does, every
// card shown, indexed, sorted by each field of the form and written as a
// report line. Sorting must keep every record exactly once.
#include "app/contexts.h"
#include "cards/sort.h"
#include "workspace/workspace_screen.h"
#include "cards/card_screen.h"
#include "data/card_file.h"
#include "data/report_file.h"
#include "record_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr const char* kName = "MIXDBSBL.D87";
  sw::fuzz::FuzzProgram f;
  sw::Program& p = f.program;
  p.selection.cardType = "BASEBALL";
  p.selection.cardTypeCode = "BSBL";
  p.selection.year = "1987";
  sw::CardTable& table = p.cards;
  auto open = [](sw::Ui& ui, sw::DiskServices& disk, sw::CardTable& cards, const char* name) {
    sw::OpenCardFile(ui, disk, cards, name);
  };
  if (!sw::fuzz::OpenFuzzedFile(f, table, kName, data, size, open)) return 0;
  for (int position = 1; position <= table.Count(); ++position) {
    sw::ShowCard(sw::CardContextOf(p), position, table.Count());
    sw::ReportMatchLine(kName, table.At(position), position == 1);
  }
  const auto records = sw::fuzz::SortedRecords(table);
  sw::IndexCards(p.ui, table);
  for (int field = 1; field <= 10; ++field) {
    p.editor.cancelled = false;
    sw::SortCards(sw::CardContextOf(p), field);
    sw::fuzz::Require(sw::fuzz::SortedRecords(table) == records, "sorting keeps every record once");
  }
  sw::SaveCardFile(p.disk, table, kName);
  return 0;
}
