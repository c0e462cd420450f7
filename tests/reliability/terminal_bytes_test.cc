// A card file holding every byte 0..255 in its text fields, and damaged
// amounts, shown on the real terminal backend under a pseudo-terminal of
// the test's own. Everything the program writes to the terminal is read
// back: control bytes come only as parts of escape sequences or as CR, LF
// and BS, the text is valid UTF-8 without C1 controls, and every byte of
// the file arrives as its code-page-437 glyph.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "workspace/program.h"
#include "workspace/workspace_screen.h"
#include "cards/card_screen.h"
#include "text/cp437.h"
#include "platform/terminal.h"
#include "data/card_file.h"
#include "workspace/record_table.h"
#include "reliability/reliability_fixture.h"
#include "test_program.h"

namespace sw {
namespace {

using test::TempDir;

constexpr const char* kFileName = "MIXDBSBL.D87";
constexpr int kTextBytesPerCard = 12 + 2 + 16 + 3 * 10;

// Takes the next `width` bytes of the run 0, 1, .. 255, 0, ..
std::string NextBytes(int& next, int width) {
  std::string text;
  for (int i = 0; i < width; ++i) text += static_cast<char>(next++ % 256);
  return text;
}

// Cards whose text fields hold all 256 codes, with amounts no form would
// let through.
std::vector<CardRecord> HostileCards() {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double amounts[][2] = {{nan, inf}, {-inf, -nan}, {1e300, -1e300}, {-0.0, 4.9e-324},
                               {99999.995, 123456789.0}};
  const int16_t quantities[] = {-32768, 32767, -1, 100, 99};
  std::vector<CardRecord> cards;
  int next = 0;
  for (int i = 0; next < 256; ++i) {
    CardRecord card;
    card.manufacturer = NextBytes(next, 12);
    card.number = static_cast<int16_t>(-1000 * i - 1);
    card.initial = NextBytes(next, 2);
    card.lastName = NextBytes(next, 16);
    card.quantity = quantities[i % 5];
    card.lowValue = amounts[i % 5][0];
    card.highValue = amounts[i % 5][1];
    for (auto& field : card.userFields) field = NextBytes(next, 10);
    cards.push_back(card);
  }
  return cards;
}

// In the child, on the pseudo-terminal: the workspace screen of the mixed
// file with user-field names of control codes, every card shown in turn.
[[noreturn]] void ShowCardsOnTheTerminal(const std::string& directory) {
  try {
    FakeClock clock;
    TerminalBackend terminal;
    Console con(terminal, clock);
    Sound sound;
    MemoryPrinter printer;
    DiskServices disk(directory);
    RecordingShell shell;
    Program p({con, sound, printer, disk, shell}, "");
    p.selection.cardType = std::string("\x1b[2J\x07\x9b", 4);
    p.selection.cardTypeCode = "BSBL";
    p.selection.year = "1987";
    p.selection.fileName = kFileName;
    p.defs.fieldNames = {std::string("\x1b]0;x\x07", 6), "\r\n\t\b\x7f\x1a", "\x9b\x1b\x00"};
    DrawMenu(ViewOf(p));
    DrawCardPanel(ViewOf(p));
    ShowFieldNames(ViewOf(p));
    ShowFileTitle(ViewOf(p));
    DrawHelpLine(ViewOf(p));
    OpenCardFile(p.ui, disk, p.cards, kFileName);
    for (int position = 1; position <= p.cards.Count(); ++position) {
      ShowCard(CardContextOf(p), position, p.cards.Count());
      con.Refresh();
    }
    terminal.Close();
    ::_exit(0);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    ::_exit(3);
  } catch (...) {
    ::_exit(4);
  }
}

struct TerminalOutput {
  std::string bytes;
  int status = -1;
};

// Runs the child under a new 80 x 25 pseudo-terminal and collects all it
// writes, for at most 20 seconds.
TerminalOutput RunOnPseudoTerminal(const std::string& directory, const char* locale) {
  TerminalOutput out;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) return out;
  if (child == 0) {
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("LC_ALL", locale, 1);
    ::unsetenv("NO_COLOR");
    ShowCardsOnTheTerminal(directory);
  }
  for (int waited = 0; waited < 20000;) {
    pollfd ready{master, POLLIN, 0};
    int n = ::poll(&ready, 1, 100);
    if (n == 0) {
      waited += 100;
      continue;
    }
    char chunk[4096];
    ssize_t got = ::read(master, chunk, sizeof chunk);
    if (got <= 0) break;  // EIO once the child has gone and all is read
    out.bytes.append(chunk, static_cast<size_t>(got));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &out.status, 0);
  ::close(master);
  return out;
}

// Skips an escape sequence starting at `at` (ESC); returns where it ends.
size_t SkipEscape(const std::string& s, size_t at) {
  size_t i = at + 1;
  if (i >= s.size()) return i;
  char kind = s[i++];
  if (kind == '[') {  // CSI: parameters and intermediates, then a final byte
    while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x3F) ++i;
    return i < s.size() ? i + 1 : i;
  }
  if (kind == ']' || kind == 'P' || kind == '_' || kind == '^') {  // strings to BEL or ST
    auto atEnd = [&](size_t k) {
      return s[k] == '\x07' || (s[k] == '\x1b' && k + 1 < s.size() && s[k + 1] == '\\');
    };
    while (i < s.size() && !atEnd(i)) ++i;
    return i < s.size() && s[i] == '\x07' ? i + 1 : i + 2;
  }
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;  // ESC ( B and the like
  return kind >= 0x20 && kind <= 0x2F ? i + 1 : i;
}

// The text the terminal shows, escape sequences taken out; `fault` tells
// the first byte that must not be there.
std::u32string ShownText(const std::string& s, bool unicode, std::string& fault) {
  std::u32string text;
  for (size_t i = 0; i < s.size() && fault.empty();) {
    auto c = static_cast<unsigned char>(s[i]);
    std::string where = " at offset " + std::to_string(i);
    if (c == 0x1b) {
      i = SkipEscape(s, i);
    } else if (c == '\r' || c == '\n' || c == '\b') {
      ++i;
    } else if (c < 0x20 || c == 0x7f) {
      fault = "raw control byte " + std::to_string(c) + where;
    } else if (c < 0x80) {
      text += static_cast<char32_t>(c);
      ++i;
    } else if (!unicode) {
      fault = "byte " + std::to_string(c) + " on an ASCII terminal" + where;
    } else {
      size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
      char32_t code = length == 0 ? 0 : c & (0x7F >> length);
      for (size_t k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(i + k < s.size() ? s[i + k] : 0);
        if ((next & 0xC0) != 0x80) length = 0;
        code = (code << 6) | (next & 0x3F);
      }
      if (length == 0) fault = "a byte that is not UTF-8" + where;
      else if (code >= 0x80 && code <= 0x9F) fault = "a C1 control" + where;
      text += code;
      i += length;
    }
  }
  return text;
}

TEST(TerminalBytesTest, EveryByteOfADataFileReachesTheTerminalAsAGlyph) {
  struct Case {
    const char* locale;
    bool unicode;
  } cases[] = {{"C.UTF-8", true}, {"C", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    TempDir dir;
    dir.Write(kFileName, test::BytesOf(HostileCards()));
    TerminalOutput out = RunOnPseudoTerminal(dir.path(), c.locale);
    ASSERT_TRUE(WIFEXITED(out.status) && WEXITSTATUS(out.status) == 0)
        << "the child ended with status " << out.status << "; it wrote:\n" << out.bytes;
    std::string fault;
    std::u32string shown = ShownText(out.bytes, c.unicode, fault);
    EXPECT_EQ(fault, "");
    if (!c.unicode) continue;
    for (int code = 0; code < 256; ++code) {
      char32_t glyph = static_cast<char32_t>(Cp437Glyph(static_cast<uint8_t>(code)));
      if (glyph == U' ' || glyph == 0xA0) continue;  // blanks need not be sent
      EXPECT_NE(shown.find(glyph), std::u32string::npos) << "no glyph for code " << code;
    }
  }
}

}  // namespace
}  // namespace sw
