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

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_flow.h"
#include "workspace/program.h"
#include "app/wiring.h"
#include "console/clock.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/disk.h"
#include "console/memory_backend.h"
#include "console/printer.h"
#include "console/shell.h"
#include "console/sound.h"

namespace {

namespace fs = std::filesystem;

// Cell size in pixels. At this size a common monospace font (DejaVu Sans
// Mono, Menlo: 0.602 em wide, 1.164 em tall) fills a cell exactly, so box
// lines meet even in renderers that ignore the glyph positions.
constexpr int kCellWidth = 10;
constexpr int kCellHeight = 19;
constexpr const char* kFontSize = "16.6";
constexpr int kBaseline = 15;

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

void Rect(std::ostream& out, int x, int y, int width, int height, int colour) {
  out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << width << "\" height=\""
      << height << "\" fill=\"" << kPalette[colour] << "\"/>\n";
}

// Runs of one background colour along each row.
void DrawBackgrounds(std::ostream& out, const sw::ScreenMemory& screen) {
  for (int row = 0; row < sw::kRows; ++row) {
    int column = 0;
    while (column < sw::kColumns) {
      int colour = Background(CellAt(screen, row, column).attribute);
      int end = column + 1;
      while (end < sw::kColumns && Background(CellAt(screen, row, end).attribute) == colour) ++end;
      if (colour != 0) {
        Rect(out, column * kCellWidth, row * kCellHeight, (end - column) * kCellWidth,
             kCellHeight, colour);
      }
      column = end;
    }
  }
}

// The block characters are drawn as rectangles, so shadows and bars stay
// solid whatever font the viewer has. Returns false for other characters.
bool DrawBlock(std::ostream& out, int row, int column, Cell cell) {
  int x = column * kCellWidth, y = row * kCellHeight, colour = Foreground(cell.attribute);
  switch (cell.code) {
    case 219: Rect(out, x, y, kCellWidth, kCellHeight, colour); return true;
    case 220: Rect(out, x, y + kCellHeight / 2, kCellWidth, kCellHeight / 2, colour); return true;
    case 221: Rect(out, x, y, kCellWidth / 2, kCellHeight, colour); return true;
    case 222: Rect(out, x + kCellWidth / 2, y, kCellWidth / 2, kCellHeight, colour); return true;
    case 223: Rect(out, x, y, kCellWidth, kCellHeight / 2, colour); return true;
    default: return false;
  }
}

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

// Runs of one foreground colour along each row, cut at blocks and trimmed
// of blanks.
void DrawCharacters(std::ostream& out, const sw::ScreenMemory& screen) {
  for (int row = 0; row < sw::kRows; ++row) {
    int column = 0;
    while (column < sw::kColumns) {
      Cell cell = CellAt(screen, row, column);
      if (DrawBlock(out, row, column, cell) || IsBlank(cell.code)) {
        ++column;
        continue;
      }
      int colour = Foreground(cell.attribute);
      int last = column;
      for (int c = column + 1; c < sw::kColumns; ++c) {
        Cell next = CellAt(screen, row, c);
        if (next.code >= 219 && next.code <= 223) break;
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
  Rect(out, 0, 0, width, height, 0);
  DrawBackgrounds(out, screen);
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
