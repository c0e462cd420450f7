// Draws screens of the program as SVG pictures, for the documentation:
//   screen_svg DIRECTORY
//       writes the README's pictures welcome.svg, workspace.svg and report.svg
//   screen_svg [--switches TEXT] --keys SCRIPT OUTPUT.svg
//       any screen: the key script (as in the tests, "{ENTER}", "{ALT+C}")
//       drives the program until it is used up
// The program runs on the memory console in a fresh collection of its own
// (the default user-definables files and the sample cards of
// make_sample_cards, which must lie next to this tool); when the key script
// ends, the 80x25 screen memory is drawn in the PC palette.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/main_flow.h"
#include "workspace/program.h"
#include "app/wiring.h"
#include "platform/clock.h"
#include "screen/console.h"
#include "text/cp437.h"
#include "platform/disk.h"
#include "platform/memory_display.h"
#include "platform/printer.h"
#include "platform/shell.h"
#include "platform/sound.h"

namespace {

namespace fs = std::filesystem;

// Cell size in pixels. At this size a common monospace font (DejaVu Sans
// Mono, Menlo: 0.602 em wide, 1.164 em tall) fills a cell exactly.
constexpr int kCellWidth = 10;
constexpr int kCellHeight = 19;
constexpr const char* kFontSize = "16.6";
constexpr int kBaseline = 15;

// The lines of the box-drawing characters: a single line is kLine thick on
// the cell's middle, a double line two such lines kDoubleGap off the middle.
// With the middle on a pixel's centre the lines are sharp at whole scales.
constexpr double kLine = 1.0;
constexpr double kDoubleGap = 2.0;
constexpr double kMiddleX = 4.5;
constexpr double kMiddleY = 9.5;

// Colours 0 to 15 of the PC text screen.
constexpr const char* kPalette[16] = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};

struct Shot {
  const char* file;
  const char* title;
  const char* keys;
};

// The README's pictures. Every script starts with the space bar that ends
// the title. The report picture makes two reports over the sample baseball
// files (a master report and a HI $ report) and ends in the list of ALT+P.
const Shot kReadmeShots[] = {
    {"welcome.svg", "STACKWISE: the welcome screen", " "},
    {"workspace.svg", "STACKWISE: the card workspace",
     " {ENTER}{ENTER}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}{DOWN}{DOWN}"},
    {"report.svg", "STACKWISE: the stored reports",
     " {ENTER}{ENTER}{ALT+C}{END}{ENTER}NMy baseball cards{ENTER}NN"
     "{ENTER}{ALT+C}{DOWN}{ENTER}300{ENTER}Cards over three dollars{ENTER}NN"
     "{ALT+P}"},
};

struct Cell {
  uint8_t code;
  uint8_t attribute;
};

Cell CellAt(const sw::ScreenMemory& screen, int row, int column) {
  size_t offset = static_cast<size_t>(row * sw::kColumns + column) * 2;
  return {screen[offset], screen[offset + 1]};
}

int Foreground(uint8_t attribute) { return attribute & 0x0F; }
int Background(uint8_t attribute) { return (attribute >> 4) & 0x07; }

std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

// A number for the SVG: at most two decimals, no trailing zeros.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string out = text;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out == "-0" ? "0" : out;
}

// The rectangles of one fill, gathered over the whole screen and written as
// a single path: those that meet along a row or down a column become one,
// and shapes of one colour are one area to the renderer, so no seam can
// open between cells or rows at any scale.
class Fill {
 public:
  void Add(double x, double y, double width, double height) {
    if (width > 0 && height > 0) boxes_.push_back({x, y, width, height});
  }
  bool Empty() const { return boxes_.empty(); }
  std::string Path() const {
    std::vector<Box> boxes = boxes_;
    // Along rows first, then down columns: a line of box characters
    // becomes one rectangle.
    Join(boxes, [](const Box& b) { return std::tuple(b.y, b.height, b.x); },
         [](Box& a, const Box& b) {
           if (a.y != b.y || a.height != b.height || b.x > a.x + a.width) return false;
           a.width = std::max(a.x + a.width, b.x + b.width) - a.x;
           return true;
         });
    Join(boxes, [](const Box& b) { return std::tuple(b.x, b.width, b.y); },
         [](Box& a, const Box& b) {
           if (a.x != b.x || a.width != b.width || b.y > a.y + a.height) return false;
           a.height = std::max(a.y + a.height, b.y + b.height) - a.y;
           return true;
         });
    std::string path;
    for (const Box& b : boxes)
      path += "M" + Number(b.x) + " " + Number(b.y) + "h" + Number(b.width) + "v" +
              Number(b.height) + "h" + Number(-b.width) + "z";
    return path;
  }

 private:
  struct Box {
    double x, y, width, height;
  };
  // Sorts the boxes by `order` and folds each into the one before it where
  // `extend` can.
  template <typename Order, typename Extend>
  static void Join(std::vector<Box>& boxes, Order order, Extend extend) {
    std::sort(boxes.begin(), boxes.end(),
              [&](const Box& a, const Box& b) { return order(a) < order(b); });
    std::vector<Box> joined;
    for (const Box& b : boxes)
      if (joined.empty() || !extend(joined.back(), b)) joined.push_back(b);
    boxes = std::move(joined);
  }
  std::vector<Box> boxes_;
};

// The fills of the picture, each written once: a colour, an opacity (the
// shades) and whether its edges are snapped to pixels.
struct FillKey {
  int colour;
  int opacity;  // in quarters
  bool crisp;
  auto operator<=>(const FillKey&) const = default;
};
using Fills = std::map<FillKey, Fill>;

void WritePath(std::ostream& out, const FillKey& key, const Fill& fill) {
  out << "<path fill=\"" << kPalette[key.colour] << "\"";
  if (key.opacity != 4) out << " fill-opacity=\"" << Number(key.opacity / 4.0) << "\"";
  if (key.crisp) out << " shape-rendering=\"crispEdges\"";
  out << " d=\"" << fill.Path() << "\"/>\n";
}

void WriteFills(std::ostream& out, const Fills& fills) {
  for (const auto& [key, fill] : fills)
    if (!fill.Empty()) WritePath(out, key, fill);
}

// ---- backgrounds ------------------------------------------------------------

struct Run {
  int row, first, end, colour;
};

// Runs of one background colour along each row.
std::vector<std::vector<Run>> BackgroundRuns(const sw::ScreenMemory& screen) {
  std::vector<std::vector<Run>> rows(sw::kRows);
  for (int row = 0; row < sw::kRows; ++row) {
    int column = 0;
    while (column < sw::kColumns) {
      int colour = Background(CellAt(screen, row, column).attribute);
      int end = column + 1;
      while (end < sw::kColumns && Background(CellAt(screen, row, end).attribute) == colour) ++end;
      rows[static_cast<size_t>(row)].push_back({row, column, end, colour});
      column = end;
    }
  }
  return rows;
}

// The background colour of most cells: it fills the whole picture first.
int CommonBackground(const sw::ScreenMemory& screen) {
  int cells[8] = {};
  for (int row = 0; row < sw::kRows; ++row)
    for (int column = 0; column < sw::kColumns; ++column)
      ++cells[Background(CellAt(screen, row, column).attribute)];
  return static_cast<int>(std::max_element(cells, cells + 8) - cells);
}

// Each run with the same runs below it as one rectangle, in one path per
// colour over the common background.
void DrawBackgrounds(std::ostream& out, const sw::ScreenMemory& screen) {
  int common = CommonBackground(screen);
  out << "<g id=\"backgrounds\">\n<rect width=\"100%\" height=\"100%\" fill=\""
      << kPalette[common] << "\"/>\n";
  auto rows = BackgroundRuns(screen);
  Fills fills;
  for (int row = 0; row < sw::kRows; ++row) {
    for (const Run& run : rows[static_cast<size_t>(row)]) {
      if (run.colour < 0 || run.colour == common) continue;
      int below = row + 1;
      for (; below < sw::kRows; ++below) {
        auto& next = rows[static_cast<size_t>(below)];
        auto same = std::find_if(next.begin(), next.end(), [&](const Run& r) {
          return r.first == run.first && r.end == run.end && r.colour == run.colour;
        });
        if (same == next.end()) break;
        same->colour = -1;  // drawn with this one
      }
      fills[{run.colour, 4, true}].Add(run.first * kCellWidth, row * kCellHeight,
                                       (run.end - run.first) * kCellWidth,
                                       (below - row) * kCellHeight);
    }
  }
  WriteFills(out, fills);
  out << "</g>\n";
}

// ---- box-drawing and block characters --------------------------------------

// The arms of a box-drawing character from its middle: up, down, left and
// right, each 0 (none), 1 (single line) or 2 (double line).
struct Arms {
  int up, down, left, right;
};

// Code page 437, 179 to 218, as "up down left right".
constexpr const char* kBoxArms[40] = {
    "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200", "0220", "2020",
    "2010", "1020", "0110", "1001", "1011", "0111", "1101", "0011", "1111", "1102",
    "2201", "2002", "0202", "2022", "0222", "2202", "0022", "2222", "1022", "2011",
    "0122", "0211", "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101"};

bool IsBoxCharacter(uint8_t code) { return code >= 179 && code <= 218; }

Arms ArmsOf(uint8_t code) {
  const char* arms = kBoxArms[code - 179];
  return {arms[0] - '0', arms[1] - '0', arms[2] - '0', arms[3] - '0'};
}

// Where an arm's line begins, as a distance from the middle towards the
// arm (negative: it reaches over the middle). `before` and `after` are the
// arms across it on either side, `opposite` the arm straight on, and
// `side` which of its two lines a double arm draws (-1, +1; 0 for single).
double ArmStart(int weight, int side, int before, int after, int opposite) {
  constexpr double half = kLine / 2, gap = kDoubleGap;
  int across = std::max(before, after);
  if (across == 0) return opposite ? 0 : -half;
  if (across == 1) return -half;  // onto the single line across
  if (weight == 1) {
    if (opposite == 1) return -half;                   // straight through the double
    if (before == 2 && after == 2) return gap - half;  // onto the near line
    return -gap - half;                                // over to the far line
  }
  int sideArm = side < 0 ? before : after;
  if (sideArm == 2) return gap - half;  // an inner corner
  if (opposite == 2) return 0;          // on into the opposite arm
  return -gap - half;                   // an outer corner
}

// The lines of one arm: along x for left and right (direction -1, +1), along
// y for up and down, in the cell at (x, y).
void AddArm(Fill& fill, double x, double y, bool horizontal, int direction, int weight,
            int before, int after, int opposite) {
  const double middleAlong = horizontal ? kMiddleX : kMiddleY;
  const double middleAcross = horizontal ? kMiddleY : kMiddleX;
  const double length = horizontal ? kCellWidth : kCellHeight;
  for (int side : weight == 1 ? std::vector<int>{0} : std::vector<int>{-1, 1}) {
    double start = ArmStart(weight, side, before, after, opposite);
    double from = direction > 0 ? middleAlong + start : 0;
    double to = direction > 0 ? length : middleAlong - start;
    double across = middleAcross + side * kDoubleGap - kLine / 2;
    if (horizontal)
      fill.Add(x + from, y + across, to - from, kLine);
    else
      fill.Add(x + across, y + from, kLine, to - from);
  }
}

void AddBoxCharacter(Fill& fill, double x, double y, uint8_t code) {
  Arms a = ArmsOf(code);
  if (a.left) AddArm(fill, x, y, true, -1, a.left, a.up, a.down, a.right);
  if (a.right) AddArm(fill, x, y, true, +1, a.right, a.up, a.down, a.left);
  if (a.up) AddArm(fill, x, y, false, -1, a.up, a.left, a.right, a.down);
  if (a.down) AddArm(fill, x, y, false, +1, a.down, a.left, a.right, a.up);
}

// The block characters, the shades and the small square.
void AddBlock(Fills& fills, double x, double y, int colour, uint8_t code) {
  constexpr double w = kCellWidth, h = kCellHeight;
  switch (code) {
    case 176: case 177: case 178:  // the shades, a quarter to three quarters
      fills[{colour, code - 175, true}].Add(x, y, w, h);
      break;
    case 219: fills[{colour, 4, true}].Add(x, y, w, h); break;
    case 220: fills[{colour, 4, true}].Add(x, y + h / 2, w, h / 2); break;
    case 221: fills[{colour, 4, true}].Add(x, y, w / 2, h); break;
    case 222: fills[{colour, 4, true}].Add(x + w / 2, y, w / 2, h); break;
    case 223: fills[{colour, 4, true}].Add(x, y, w, h / 2); break;
    case 254: fills[{colour, 4, true}].Add(x + 2, y + 5.5, w - 4, 8); break;
    default: break;
  }
}

bool IsShape(uint8_t code) {
  return IsBoxCharacter(code) || (code >= 176 && code <= 178) || (code >= 219 && code <= 223) ||
         code == 254;
}

// Box lines are smoothed like the glyphs; blocks fill whole pixels, as the
// backgrounds they stand beside do.
void DrawShapes(std::ostream& out, const sw::ScreenMemory& screen) {
  Fills fills;
  for (int row = 0; row < sw::kRows; ++row) {
    for (int column = 0; column < sw::kColumns; ++column) {
      Cell cell = CellAt(screen, row, column);
      double x = column * kCellWidth, y = row * kCellHeight;
      int colour = Foreground(cell.attribute);
      if (IsBoxCharacter(cell.code))
        AddBoxCharacter(fills[{colour, 4, false}], x, y, cell.code);
      else
        AddBlock(fills, x, y, colour, cell.code);
    }
  }
  out << "<g id=\"shapes\">\n";
  WriteFills(out, fills);
  out << "</g>\n";
}

// ---- text -------------------------------------------------------------------

bool IsBlank(uint8_t code) { return code == ' ' || code == 0 || code == 255; }

// One text element per run, each glyph placed on its own cell, so that the
// columns line up whatever the advance of the viewer's font.
void Text(std::ostream& out, const sw::ScreenMemory& screen, int row, int first, int last) {
  out << "<text x=\"";
  for (int c = first; c <= last; ++c) out << (c == first ? "" : " ") << c * kCellWidth;
  out << "\" y=\"" << row * kCellHeight + kBaseline << "\" fill=\""
      << kPalette[Foreground(CellAt(screen, row, first).attribute)] << "\">";
  for (int c = first; c <= last; ++c) {
    uint8_t code = CellAt(screen, row, c).code;
    out << (IsBlank(code) ? std::string(" ") : Escaped(sw::Cp437ToUtf8(code)));
  }
  out << "</text>\n";
}

// Runs of one foreground colour along each row, cut at the shapes and
// trimmed of blanks.
void DrawCharacters(std::ostream& out, const sw::ScreenMemory& screen) {
  for (int row = 0; row < sw::kRows; ++row) {
    int column = 0;
    while (column < sw::kColumns) {
      Cell cell = CellAt(screen, row, column);
      if (IsShape(cell.code) || IsBlank(cell.code)) {
        ++column;
        continue;
      }
      int colour = Foreground(cell.attribute);
      int last = column;
      for (int c = column + 1; c < sw::kColumns; ++c) {
        Cell next = CellAt(screen, row, c);
        if (IsShape(next.code)) break;
        if (IsBlank(next.code)) continue;
        if (Foreground(next.attribute) != colour) break;
        last = c;
      }
      Text(out, screen, row, column, last);
      column = last + 1;
    }
  }
}

std::string ScreenSvg(const sw::ScreenMemory& screen, std::string_view title) {
  std::ostringstream out;
  int width = sw::kColumns * kCellWidth, height = sw::kRows * kCellHeight;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\""
      << height << "\" viewBox=\"0 0 " << width << " " << height
      << "\" xml:space=\"preserve\" font-family=\"'DejaVu Sans Mono', Consolas, Menlo, "
         "'Liberation Mono', monospace\" font-size=\""
      << kFontSize << "\">\n<title>" << Escaped(title) << "</title>\n";
  DrawBackgrounds(out, screen);
  DrawShapes(out, screen);
  DrawCharacters(out, screen);
  out << "</svg>\n";
  return out.str();
}

// A directory of its own, removed again when done.
class Collection {
 public:
  Collection() {
    std::string pattern = (fs::temp_directory_path() / "stackwise-shot-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    path_ = pattern;
  }
  ~Collection() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

fs::path ToolFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : exe.parent_path();
}

// Runs make_sample_cards from this tool's folder into the collection.
void MakeSampleCards(const fs::path& folder) {
  std::string maker = (ToolFolder() / "make_sample_cards").string();
  std::string target = folder.string();
  std::fflush(stdout);
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDOUT_FILENO);
    ::execl(maker.c_str(), maker.c_str(), target.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    throw std::runtime_error("cannot run " + maker);
  }
}

void PrepareCollection(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(fs::path(STACKWISE_SHARE_DIR) / "defaults"))
    fs::copy_file(entry.path(), folder / entry.path().filename());
  MakeSampleCards(folder);
}

// Runs the program on the memory console until its key script is used up
// and returns the screen it left.
sw::ScreenMemory RunToScreen(const std::string& switches, const std::string& keys) {
  Collection collection;
  PrepareCollection(collection.path());
  sw::FakeClock clock;
  clock.SetToday("07-04-1992");
  sw::MemoryBackend backend;
  sw::Console con(backend, clock);
  sw::Sound sound;
  sw::MemoryPrinter printer;
  sw::DiskServices disk(collection.path().string());
  sw::RecordingShell shell;
  sw::Program program({con, sound, printer, disk, shell}, switches);
  sw::WireScreens(program);
  backend.AddKeys(keys);
  sw::RunProgram(program);
  return con.Memory();
}

void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

int Usage() {
  std::fprintf(stderr,
               "usage: screen_svg DIRECTORY\n"
               "       screen_svg [--switches TEXT] --keys SCRIPT OUTPUT.svg\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 1 && args[0].rfind("--", 0) != 0) {
      fs::path folder = args[0];
      fs::create_directories(folder);
      for (const Shot& shot : kReadmeShots) {
        WriteFile(folder / shot.file, ScreenSvg(RunToScreen("", shot.keys), shot.title));
        std::printf("wrote    %s\n", (folder / shot.file).c_str());
      }
      return 0;
    }
    std::string switches, keys, output;
    bool haveKeys = false;
    for (size_t i = 0; i < args.size(); ++i) {
      if (args[i] == "--switches" && i + 1 < args.size()) {
        switches = args[++i];
      } else if (args[i] == "--keys" && i + 1 < args.size()) {
        keys = args[++i];
        haveKeys = true;
      } else if (output.empty() && args[i].rfind("--", 0) != 0) {
        output = args[i];
      } else {
        return Usage();
      }
    }
    if (!haveKeys || output.empty()) return Usage();
    WriteFile(output, ScreenSvg(RunToScreen(switches, keys), "STACKWISE"));
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "screen_svg: %s\n", e.what());
    return 1;
  }
}
