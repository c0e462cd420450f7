// Measurements of the program's own code on the memory console, in this
// process, over a collection made by make_bench_files:
//
//   bench_inproc screen-delta DIR   the cells one Down key changes in the card
//                                   workspace of TOPSBSBL.D92, and the bytes it
//                                   takes to write each of them once
//   bench_inproc report DIR         a MASTER REPORT over every baseball file
//   bench_inproc report-parts DIR   the same work in its parts, each timed
//   bench_inproc sets DIR           opening TOPSBSBL.SET, flipping through all
//                                   its sets with Down and saving it
//   bench_inproc run COMMAND...     a command timed from start to end, its
//                                   output thrown away (the references)
//   bench_inproc floor DIR FILE...  the durable-write floor: the files' bytes
//                                   written into DIR under fresh temporary
//                                   names, one syncfs, each renamed to its
//                                   name (over the file there, if any)
//
// Results are "NAME VALUE" lines on standard output.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/contexts.h"
#include "app/main_flow.h"
#include "workspace/program.h"
#include "app/wiring.h"
#include "text/cp437.h"
#include "platform/failure.h"
#include "platform/memory_display.h"
#include "data/report_file.h"
#include "data/userdefs_file.h"
#include "reports/file_table.h"
#include "reports/report_creation.h"
#include "reports/report_search.h"
#include "sets/sets_workspace.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

double MsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

long PeakResidentKb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Keys from a script, pressed one at a time whenever the program waits, as
// a person types them; the screen last presented is noted at each such wait.
class RecordingBackend : public sw::ConsoleBackend {
 public:
  explicit RecordingBackend(std::string_view script, bool keepScreens = true)
      : keepScreens_(keepScreens) {
    for (auto& key : sw::ParseKeyScript(script)) keys_.push_back(std::move(key));
  }

  void Present(const sw::ScreenMemory& screen, const sw::CursorState&) override { shown_ = screen; }
  std::string ReadKey(int timeout_ms) override {
    if (timeout_ms >= 0) return "";
    if (keepScreens_) atWait_.push_back(shown_);
    waitTimes_.push_back(SteadyClock::now());
    if (next_ >= keys_.size()) throw sw::KeyScriptEnded();
    return keys_[next_++];
  }
  bool KeyWaiting(int) override { return false; }
  bool IsMonochromeAdapter() const override { return false; }

  // The screen as it stood when the program waited for key n (from 0);
  // n = the number of keys gives the screen after the last one.
  const sw::ScreenMemory& ScreenAtWait(size_t n) const { return atWait_.at(n); }
  SteadyClock::time_point WaitTime(size_t n) const { return waitTimes_.at(n); }
  size_t Waits() const { return waitTimes_.size(); }
  size_t Keys() const { return keys_.size(); }

 private:
  bool keepScreens_;
  std::vector<std::string> keys_;
  size_t next_ = 0;
  sw::ScreenMemory shown_{};
  std::vector<sw::ScreenMemory> atWait_;
  std::vector<SteadyClock::time_point> waitTimes_;
};

// The program as main() builds it, on the memory console, with an instant
// clock (STACKWISE_FAST) and no sound.
struct BenchProgram {
  BenchProgram(const std::string& directory, std::string_view keys, bool keepScreens = false)
      : clock(true),
        backend(keys, keepScreens),
        con(backend, clock),
        disk(directory),
        program({con, sound, printer, disk, shell}, "") {
    sw::WireScreens(program);
  }

  void LoadDefinables() {
    sw::ReadSettingsFile(disk, program.defs, program.settings);
    sw::ReadSetFile(disk, program.defs, "USERDEF1.DAT");
    program.definablesLoaded = true;
  }

  sw::SystemClock clock;
  RecordingBackend backend;
  sw::Console con;
  sw::Sound sound;
  sw::MemoryPrinter printer;
  sw::DiskServices disk;
  sw::RecordingShell shell;
  sw::Program program;
};

// ---- screen-delta -----------------------------------------------------------

int Digits(int n) { return static_cast<int>(std::to_string(n).size()); }

// Bytes of the shortest way to tell an xterm to move the cursor between
// cells (rows and columns from 1; a row of 0: the place is not known): CUP
// alone, or a row step (VPA) and a column step (CR, BS, HPA, CUF, CUB). A
// line feed is not counted on: with the tty's output processing on it
// also returns the carriage.
int MoveBytes(int fromRow, int fromColumn, int row, int column) {
  int cup = 4 + Digits(row) + Digits(column);  // ESC [ r ; c H
  if (fromRow == 0) return cup;
  int rowStep = 0;
  if (row != fromRow) rowStep = 3 + Digits(row);  // ESC [ r d
  int columnStep = 0;
  if (column != fromColumn) {
    int n = std::abs(column - fromColumn);
    int relative = n == 1 ? 3 : 3 + Digits(n);                      // ESC [ n C / ESC [ n D
    columnStep = std::min(3 + Digits(column), relative);            // ESC [ c G
    if (column < fromColumn) columnStep = std::min(columnStep, n);  // BS
    if (column == 1) columnStep = 1;                                // CR
  }
  return std::min(cup, rowStep + columnStep);
}

// SGR bytes to change the colours of the text written next (xterm-256color:
// ESC [ 3x m / 9x m for the foreground, ESC [ 4x m for the background).
int ColourBytes(uint8_t from, uint8_t to) {
  int bytes = 0;
  if ((from & 0x0f) != (to & 0x0f)) bytes += 5;
  if ((from & 0x70) != (to & 0x70)) bytes += 5;
  if ((from & 0x80) != (to & 0x80)) bytes += 4;
  return bytes;
}

struct DeltaCost {
  int cells = 0;
  int glyphBytes = 0;
  int moveBytes = 0;
  int colourBytes = 0;
};

// The cost of writing every differing cell once, in screen order, moving
// the cursor between runs the shortest way (or rewriting a short gap of
// cells when that is shorter than a move).
DeltaCost CostOfChanges(const sw::ScreenMemory& before, const sw::ScreenMemory& after,
                        bool everyCell) {
  DeltaCost cost;
  int row = 0, column = 0;  // cursor after the last write; 0: not known
  uint8_t attribute = 0xff;
  for (int r = 1; r <= sw::kRows; ++r) {
    for (int c = 1; c <= sw::kColumns; ++c) {
      int at = sw::CellOffset(r, c);
      if (!everyCell && before[at] == after[at] && before[at + 1] == after[at + 1]) continue;
      ++cost.cells;
      if (row != r || column != c) {
        int move = MoveBytes(row, column, r, c);
        if (row == r && c > column) {
          int gap = 0;
          bool sameColour = true;
          for (int g = column; g < c; ++g) {
            int cell = sw::CellOffset(r, g);
            gap += static_cast<int>(sw::Cp437ToUtf8(after[cell]).size());
            sameColour = sameColour && after[cell + 1] == attribute;
          }
          if (sameColour) move = std::min(move, gap);
        }
        cost.moveBytes += move;
      }
      // Before the first cell the terminal's colours are not known: both are set.
      cost.colourBytes += attribute == 0xff ? 10 + ((after[at + 1] & 0x80) ? 4 : 0)
                                            : ColourBytes(attribute, after[at + 1]);
      attribute = after[at + 1];
      cost.glyphBytes += static_cast<int>(sw::Cp437ToUtf8(after[at]).size());
      row = r;
      column = c + 1;
      if (column > sw::kColumns) row = 0;  // the cursor's place after the margin is not relied on
    }
  }
  return cost;
}

// The same keys the terminal measurement types: the title, baseball,
// Topps, 1992 (TOPSBSBL.D92), then one Down.
constexpr const char* kToWorkspace = " {ENTER}{ENTER}{ENTER}";
constexpr size_t kKeysToWorkspace = 4;

int ScreenDelta(const std::string& directory) {
  BenchProgram b(directory, std::string(kToWorkspace) + "{DOWN}", /*keepScreens=*/true);
  std::string farewell;
  sw::RunProgram(b.program, &farewell);
  if (b.backend.Waits() < kKeysToWorkspace + 2) {
    std::fprintf(stderr, "bench_inproc: the workspace was not reached\n");
    return 1;
  }
  const sw::ScreenMemory& before = b.backend.ScreenAtWait(kKeysToWorkspace);
  const sw::ScreenMemory& after = b.backend.ScreenAtWait(kKeysToWorkspace + 1);
  DeltaCost delta = CostOfChanges(before, after, false);
  DeltaCost full = CostOfChanges(before, after, true);
  std::printf("delta_cells %d\ndelta_glyph_bytes %d\ndelta_move_bytes %d\n", delta.cells,
              delta.glyphBytes, delta.moveBytes);
  std::printf("delta_colour_bytes %d\n", delta.colourBytes);
  std::printf("full_cells %d\nfull_glyph_bytes %d\nfull_move_bytes %d\nfull_colour_bytes %d\n",
              full.cells, full.glyphBytes, full.moveBytes, full.colourBytes);
  return 0;
}

// ---- report -----------------------------------------------------------------

// From the card workspace of TOPSBSBL.D92 with the defaults loaded: the
// sixth report (MASTER REPORT), not more specific, a memo, no quantity-0
// cards; then no hard copy.
int Report(const std::string& directory) {
  BenchProgram b(directory, "{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}NBENCH{ENTER}NN");
  b.LoadDefinables();
  sw::Selection& s = b.program.selection;
  s.cardType = "BASEBALL";
  s.cardTypeCode = "BSBL";
  s.fileName = "TOPSBSBL.D92";
  s.year = "1992";
  auto start = SteadyClock::now();
  try {
    sw::CreateReport(ReportContextOf(b.program));
  } catch (const sw::KeyScriptEnded&) {
  }
  double total = MsSince(start);
  // The quantity-0 answer is the last key but one; the search runs until the
  // completion window waits for the last.
  const size_t answered = b.backend.Keys() - 2;
  if (b.backend.Waits() < answered + 2) {
    std::fprintf(stderr, "bench_inproc: the report did not complete (%zu waits)\n",
                 b.backend.Waits());
    return 1;
  }
  auto searchStart = b.backend.WaitTime(answered);
  auto searchEnd = b.backend.WaitTime(answered + 1);
  std::printf("report_ms %.3f\n", total);
  std::printf("report_search_ms %.3f\n",
              std::chrono::duration<double, std::milli>(searchEnd - searchStart).count());
  std::printf("report_name %s\n", b.program.settings.reportFileName.c_str());
  std::printf("report_hwm_kb %ld\n", PeakResidentKb());
  return 0;
}

// The same work in its parts, each timed alone: listing the card files,
// reading every record, decoding and testing every card, writing the match
// lines, and writing the report file with its index line.
int ReportParts(const std::string& directory) {
  sw::DiskServices disk(directory);
  auto start = SteadyClock::now();
  std::vector<std::string> files = sw::BuildFileTable(disk, "BSBL");
  double listed = MsSince(start);

  start = SteadyClock::now();
  std::vector<std::vector<uint8_t>> contents;
  for (const std::string& name : files) {
    disk.OpenRecordFile(name, 2, sw::kCardRecordBytes * sw::kCardCapacity);
    int64_t length = disk.FileLength(2);
    std::vector<uint8_t> bytes(sw::kCardRecordBytes * sw::kCardCapacity);
    disk.GetRecord(2, 1, bytes.data());
    bytes.resize(static_cast<size_t>(length / sw::kCardRecordBytes * sw::kCardRecordBytes));
    disk.Close(2);
    contents.push_back(std::move(bytes));
  }
  double read = MsSince(start);

  start = SteadyClock::now();
  sw::ReportSpec spec;
  sw::CardMatcher matcher(spec);
  size_t matches = 0;
  for (const auto& bytes : contents) {
    for (size_t at = 0; at + sw::kCardRecordBytes <= bytes.size(); at += sw::kCardRecordBytes)
      matches += matcher.Matches(sw::CardRecord::Decode(bytes.data() + at));
  }
  double matched = MsSince(start);

  // The cards again, kept this time (not timed) for the lines.
  std::vector<sw::CardRecord> cards;
  std::vector<size_t> fileOf;
  cards.reserve(matches);
  fileOf.reserve(matches);
  for (size_t f = 0; f < contents.size(); ++f) {
    for (size_t at = 0; at + sw::kCardRecordBytes <= contents[f].size();
         at += sw::kCardRecordBytes) {
      cards.push_back(sw::CardRecord::Decode(contents[f].data() + at));
      fileOf.push_back(f);
    }
  }

  start = SteadyClock::now();
  sw::ReportFile report("SWREPORT.001", "BENCH", false);
  for (size_t i = 0; i < cards.size(); ++i) report.AddMatch(files[fileOf[i]], cards[i]);
  double formatted = MsSince(start);

  start = SteadyClock::now();
  report.Commit(disk);
  double written = MsSince(start);
  std::printf("parts_list_ms %.3f\nparts_read_ms %.3f\nparts_match_ms %.3f\n", listed, read,
              matched);
  std::printf("parts_lines_ms %.3f\nparts_write_ms %.3f\nparts_matches %zu\n", formatted, written,
              cards.size());
  return 0;
}

// ---- sets -------------------------------------------------------------------

int Sets(const std::string& directory) {
  std::string keys;
  for (int i = 0; i < sw::kSetCapacity; ++i) keys += "{DOWN}";
  BenchProgram b(directory, keys);
  b.LoadDefinables();
  sw::Selection& s = b.program.selection;
  s.cardType = "BASEBALL";
  s.cardTypeCode = "BSBL";
  s.manufacturer = "TOPPS";
  s.year = "SETs";
  s.isSetFile = true;
  s.fileName = "TOPSBSBL.SET";
  auto start = SteadyClock::now();
  try {
    sw::RunSetsWorkspace(SetContextOf(b.program));
  } catch (const sw::KeyScriptEnded&) {
  }
  double flipped = MsSince(start);
  // Every set has been on screen; the save writes the table back whole.
  b.program.sets.MarkChanged();
  sw::SaveSetFile(b.disk, b.program.sets, s.fileName);
  double total = MsSince(start);
  std::printf("sets_ms %.3f\nsets_flip_ms %.3f\nsets_count %d\nsets_shown %zu\n", total, flipped,
              b.program.sets.Count(), b.backend.Waits());
  return 0;
}

// ---- run --------------------------------------------------------------------

// Starts a command with its output thrown away and times it to its end: the
// references (cat of the card files, cp of the set file).
int Run(char** argv) {
  auto start = SteadyClock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::execvp(argv[0], argv);
    _exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::printf("run_ms %.3f\n", MsSince(start));
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// ---- floor -------------------------------------------------------------------

// The least a command that replaces files safely must do: each file written
// whole under a fresh name, all of them flushed together, then renamed.
// The bytes are read before the clock starts.
int Floor(const std::string& dir, char** files, int count) {
  std::vector<std::pair<std::string, std::string>> contents;
  for (int i = 0; i < count; ++i) {
    std::ifstream in(files[i], std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string name = files[i];
    name = name.substr(name.rfind('/') + 1);
    contents.emplace_back(dir + "/" + name, std::move(bytes));
  }
  auto start = SteadyClock::now();
  std::vector<std::string> temporaries;
  for (const auto& [path, bytes] : contents) {
    std::string temporary = dir + "/.SWXXXXXX.TMP";
    int fd = ::mkostemps(temporary.data(), 4, O_CLOEXEC);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return 1;
    ::close(fd);
    temporaries.push_back(temporary);
  }
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0 || ::syncfs(dirFd) != 0) return 1;
  for (size_t i = 0; i < contents.size(); ++i)
    if (::rename(temporaries[i].c_str(), contents[i].first.c_str()) != 0) return 1;
  ::fsync(dirFd);
  ::close(dirFd);
  std::printf("floor_ms %.3f\n", MsSince(start));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  try {
    if (command == "screen-delta" && argc == 3) return ScreenDelta(argv[2]);
    if (command == "report" && argc == 3) return Report(argv[2]);
    if (command == "report-parts" && argc == 3) return ReportParts(argv[2]);
    if (command == "sets" && argc == 3) return Sets(argv[2]);
    if (command == "run" && argc > 2) return Run(argv + 2);
    if (command == "floor" && argc > 3) return Floor(argv[2], argv + 3, argc - 3);
  } catch (const sw::Failure& failure) {
    std::fprintf(stderr, "bench_inproc: failure %d\n", failure.code());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_inproc: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: bench_inproc screen-delta DIR | report DIR | report-parts DIR | sets DIR |"
               " run COMMAND... | floor DIR FILE...\n");
  return 2;
}
