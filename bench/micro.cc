// Micro-benchmarks of the inner steps behind the whole-program figures of
// bench/run.sh: showing one card (the work of a Down key before the
// terminal is written) and testing and writing one card of a report.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/contexts.h"
#include "workspace/program.h"
#include "workspace/workspace_screen.h"
#include "cards/card_screen.h"
#include "text/convert.h"
#include "platform/memory_display.h"
#include "data/report_file.h"
#include "reports/report_search.h"

namespace {

sw::CardRecord SampleCard(int n) {
  sw::CardRecord card;
  card.manufacturer = sw::FixedText("TOPPS", 12);
  card.number = static_cast<int16_t>(n % 990 + 1);
  card.initial = sw::FixedText(n % 2 ? "K." : "B.", 2);
  card.lastName = sw::FixedText(n % 2 ? "Griffey" : "Bonds", 16);
  card.quantity = static_cast<int16_t>(n % 9 + 1);
  card.lowValue = n * 0.25;
  card.highValue = n * 0.5 + 1;
  card.userFields = {sw::FixedText("Near Mint", 10), sw::FixedText("OF", 10),
                     sw::FixedText("Rookie", 10)};
  return card;
}

struct MemoryProgram {
  MemoryProgram()
      : con(backend, clock), disk("."), program({con, sound, printer, disk, shell}, "") {}
  sw::FakeClock clock;
  sw::MemoryBackend backend;
  sw::Console con;
  sw::Sound sound;
  sw::MemoryPrinter printer;
  sw::DiskServices disk;
  sw::RecordingShell shell;
  sw::Program program;
};

// One card shown over another in the card panel.
void BM_ShowCard(benchmark::State& state) {
  MemoryProgram m;
  for (int i = 0; i < sw::kCardCapacity; ++i) m.program.cards.records.push_back(SampleCard(i));
  int position = 1;
  for (auto _ : state) {
    sw::ShowCard(CardContextOf(m.program), position, sw::kCardCapacity);
    position = position % sw::kCardCapacity + 1;
    benchmark::DoNotOptimize(m.con.Memory());
  }
}
BENCHMARK(BM_ShowCard);

// A card file's records decoded and tested against a MASTER REPORT.
void BM_DecodeAndMatchFile(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < sw::kCardCapacity; ++i) {
    auto record = SampleCard(i).Encode();
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  sw::ReportSpec spec;
  sw::CardMatcher matcher(spec);
  for (auto _ : state) {
    int matched = 0;
    for (int i = 0; i < sw::kCardCapacity; ++i)
      matched += matcher.Matches(sw::CardRecord::Decode(bytes.data() + i * sw::kCardRecordBytes));
    benchmark::DoNotOptimize(matched);
  }
  state.SetItemsProcessed(state.iterations() * sw::kCardCapacity);
}
BENCHMARK(BM_DecodeAndMatchFile);

// One match line of a report file.
void BM_ReportMatchLine(benchmark::State& state) {
  sw::CardRecord card = SampleCard(7);
  for (auto _ : state) benchmark::DoNotOptimize(sw::ReportMatchLine("TOPSBSBL.D92", card, false));
}
BENCHMARK(BM_ReportMatchLine);

// The count a report shows on row 22 after every match it finds.
void BM_ShowMatchCount(benchmark::State& state) {
  MemoryProgram m;
  long matches = 0;
  for (auto _ : state) {
    ++matches;
    m.con.SetColor(0, 3);
    m.program.ui.CenterText(
        22,
        "  Matches located: " + sw::TrimLeft(sw::NumberText(static_cast<double>(matches))) + "  ");
  }
}
BENCHMARK(BM_ShowMatchCount);

}  // namespace

BENCHMARK_MAIN();
