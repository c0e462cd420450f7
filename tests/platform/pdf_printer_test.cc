#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/error_handler.h"
#include "cards/print_cards.h"
#include "text/convert.h"
#include "text/cp437.h"
#include "platform/cairo_calls.h"
#include "platform/failure.h"
#include "platform/printer.h"
#include "platform/shared_library.h"
#include "platform/printer_failure.h"
#include "test_program.h"

// fontconfig loses a block of its configuration parse once per process (its
// own leak, found by LeakSanitizer in the sanitizer builds); nothing of
// this program's is suppressed.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace sw {
namespace {

using test::TempDir;
using test::TestProgram;

// What a command prints on its standard output.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// Pages of text, each its lines without the trailing blanks, the blank
// lines at its end dropped, and the indent all lines share taken off: the
// margin of the paper is no part of what was printed.
using Pages = std::vector<std::vector<std::string>>;

Pages Normalised(Pages pages) {
  size_t indent = std::string::npos;
  for (auto& page : pages) {
    for (auto& line : page) {
      line = TrimRight(line);
      if (!line.empty()) indent = std::min(indent, line.find_first_not_of(' '));
    }
    while (!page.empty() && page.back().empty()) page.pop_back();
  }
  while (!pages.empty() && pages.back().empty()) pages.pop_back();
  for (auto& page : pages)
    for (auto& line : page)
      if (!line.empty()) line.erase(0, indent);
  return pages;
}

// Splits at page breaks and line ends.
Pages SplitPages(const std::string& text, const std::string& pageBreak,
                 const std::string& lineEnd) {
  Pages pages(1);
  size_t at = 0;
  while (at < text.size()) {
    if (text.compare(at, pageBreak.size(), pageBreak) == 0) {
      pages.emplace_back();
      at += pageBreak.size();
      continue;
    }
    size_t end = text.find(lineEnd, at);
    size_t nextBreak = text.find(pageBreak, at);
    if (end == std::string::npos) end = text.size();
    if (nextBreak < end) {
      pages.back().push_back(text.substr(at, nextBreak - at));
      at = nextBreak;
      continue;
    }
    pages.back().push_back(text.substr(at, end - at));
    at = end + lineEnd.size();
  }
  return pages;
}

// The pages of a PDF as pdftotext reads them, column for column.
Pages PdfPages(const std::string& path, Paper paper) {
  std::ostringstream pitch;
  pitch << PdfColumnWidth(paper);
  return Normalised(SplitPages(
      Output("pdftotext -layout -fixed " + pitch.str() + " '" + path + "' -"), "\f", "\n"));
}

// The pages of the printer file: form feeds (with their line end) part them.
Pages PrintedFilePages(const std::string& bytes) {
  Pages pages = SplitPages(bytes, "\f\r\n", "\r\n");
  for (auto& page : pages)
    for (auto& line : page) line = Cp437TextToUtf8(line);
  return Normalised(pages);
}

int PageCount(const std::string& path) {
  std::string info = Output("pdfinfo '" + path + "'");
  std::smatch m;
  return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
}

std::string PageSize(const std::string& path) {
  std::string info = Output("pdfinfo '" + path + "'");
  std::smatch m;
  return std::regex_search(info, m, std::regex("Page size:\\s+([^\\n]*)")) ? m[1].str() : "";
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // PRINT-...-HHMMSS.pdf before PRINT-...-HHMMSS-2.pdf
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  return names;
}

// A card list of two pages with the glyphs a list shows (an accented name,
// box lines, shades, the control-code symbols, the markers).
void PrintCardListJob(Printer& printer) {
  CardRecord card;
  card.manufacturer = FixedText("TOPPS", 12);
  card.number = 12;
  card.initial = FixedText("R.", 2);
  card.lastName = FixedText("Pe\xA4" "a", 16);
  card.quantity = 2;
  card.lowValue = 0.4;
  card.highValue = 1.25;
  for (const std::string& line : CardListHeading()) printer.Line(line);
  printer.Line(CardPrintLine(card, "TOPSBSBL.D87", true));
  printer.Line("  \xC9\xCD\xCD\xBB \xB0\xB1\xB2\xDB caf\x82 \x01\x02\x18\x19\x1A\x1B \xF0\xFB\xFE");
  printer.Line();
  printer.Line("                                     Page 1");
  printer.FormFeed();
  printer.Line(" Grand Total:      2");
  printer.FormFeed();
}

// Every job through "pdf:" reads back as the same text as the same job in
// PRN.TXT, one page per form feed; in a folder each job is a new file that
// replaces none, a named file holds the last job.
TEST(PdfPrinterTest, JobsReadBackAsThePrinterFileInAFolderAndInAFile) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("prints"));
  FilePrinter file(dir.File("PRN.TXT"));
  PdfPrinter folder(dir.File("prints"), Paper::kA4);
  PdfPrinter named(dir.File("list.pdf"), Paper::kA4);
  for (Printer* printer : std::initializer_list<Printer*>{&file, &folder, &named}) {
    printer->SetFailureHandler([](int code) { FAIL() << "printer failure " << code; });
    PrintCardListJob(*printer);
  }
  Pages printed = PrintedFilePages(dir.Read("PRN.TXT"));
  ASSERT_EQ(printed.size(), 2u);
  ASSERT_EQ(printed[0].size(), 9u);

  std::vector<std::string> made = FilesIn(dir.File("prints"));
  ASSERT_EQ(made.size(), 2u) << "one PDF per job, the second beside the first";
  std::regex name("PRINT-\\d{8}-\\d{6}(-\\d+)?\\.pdf");
  for (const std::string& pdf : made) EXPECT_TRUE(std::regex_match(pdf, name)) << pdf;
  EXPECT_EQ(PdfPages(dir.File("prints/" + made[0]), Paper::kA4), Pages{printed[0]});
  EXPECT_EQ(PdfPages(dir.File("prints/" + made[1]), Paper::kA4), Pages{printed[1]});

  EXPECT_EQ(PdfPages(dir.File("list.pdf"), Paper::kA4), Pages{printed[1]});
  std::vector<std::string> top = FilesIn(dir.path());
  EXPECT_EQ(std::set<std::string>(top.begin(), top.end()),
            (std::set<std::string>{"PRN.TXT", "list.pdf", "prints"}))
      << "no temporary file is left behind";
}

TEST(PdfPrinterTest, PagesHoldSixtySixLinesAndFlowOn) {
  TempDir dir;
  PdfPrinter printer(dir.File("long.pdf"), Paper::kA4);
  for (int line = 1; line <= 70; ++line) printer.Line(" line" + BareNumber(line));
  printer.EndJob();
  EXPECT_EQ(PageCount(dir.File("long.pdf")), 2);
  Pages pages = PdfPages(dir.File("long.pdf"), Paper::kA4);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 66u);
  EXPECT_EQ(pages[1], (std::vector<std::string>{"line 67", "line 68", "line 69", "line 70"}));

  EXPECT_EQ(PrintedPages("a\r\n\f\r\n\f\r\nb\r\n\f\r\n").size(), 3u) << "a blank page stays";
}

TEST(PdfPrinterTest, FontHasEveryGlyphOfCodePage437) {
  EXPECT_EQ(GlyphsMissingFromPdfFont(), std::vector<uint8_t>{});
}

// The paper: STACKWISE_PAPER, else the system's (libpaper reads PAPERSIZE
// before /etc/papersize), else A4.
TEST(PdfPrinterTest, PaperComesFromTheSettingThenTheSystem) {
  struct Case {
    const char* setting;
    const char* system;
    Paper paper;
    const char* size;
  } cases[] = {
      {"letter", "a4", Paper::kLetter, "612 x 792 pts (letter)"},
      {"A4", "letter", Paper::kA4, "595.276 x 841.89 pts (A4)"},
      {nullptr, "letter", Paper::kLetter, "612 x 792 pts (letter)"},
      {"legal", "a5", Paper::kA4, "595.276 x 841.89 pts (A4)"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    if (c.setting != nullptr)
      ::setenv("STACKWISE_PAPER", c.setting, 1);
    else
      ::unsetenv("STACKWISE_PAPER");
    ::setenv("PAPERSIZE", c.system, 1);
    Paper paper = PaperFromEnvironment();
    EXPECT_EQ(paper, c.paper) << (c.setting ? c.setting : "-") << " " << c.system;
    PdfPrinter printer(dir.File("page.pdf"), paper);
    printer.Line("x");
    printer.EndJob();
    EXPECT_EQ(PageSize(dir.File("page.pdf")), c.size);
  }
  ::unsetenv("STACKWISE_PAPER");
  ::unsetenv("PAPERSIZE");
}

// A PDF that cannot be written is the printer failing: the error handler's
// message, the job dropped, the program goes on.
TEST(PdfPrinterTest, FolderThatCannotBeWrittenIsAPrinterFailure) {
  TestProgram t;
  PdfPrinter printer("/proc", Paper::kA4);  // a folder even root cannot write in
  test::ExpectPrinterFailureThenGoOn(t, printer);
}

// cairo and fontconfig are loaded at the first page. Without them (not
// installed, or a library in their place that lacks their calls) no PDF
// can be made: the printer is unavailable, as when no font is found, the
// error handler's message follows and nothing is written. Once they can
// be loaded again, the next job prints.
TEST(PdfPrinterTest, LibrariesThatCannotBeLoadedMakeThePrinterUnavailable) {
  const struct {
    const char* soname;
    const char* standIn;
    const char* reason;
  } cases[] = {
      {kCairoLibrary, "libcairo-missing.so.2", "libcairo-missing.so.2: cannot open shared object file"},
      {kFontconfigLibrary, "libfontconfig-missing.so.1",
       "libfontconfig-missing.so.1: cannot open shared object file"},
      {kCairoLibrary, "libc.so.6", "undefined symbol: cairo_"},
      {kFontconfigLibrary, "libc.so.6", "undefined symbol: Fc"},
  };
  TempDir dir;
  const std::string pdf = dir.File("list.pdf");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.soname) + " as " + c.standIn);
    {
      SharedLibraryStandIn standIn(c.soname, c.standIn);
      std::string failure;
      EXPECT_EQ(CairoLibrary(failure), nullptr);
      EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
      EXPECT_EQ(PdfColumnWidth(Paper::kA4), 0);
      EXPECT_EQ(GlyphsMissingFromPdfFont().size(), 254u);

      PdfPrinter printer(pdf, Paper::kA4);
      printer.Line("a card");
      int code = 0;
      try {
        printer.EndJob();
      } catch (const Failure& failed) {
        code = failed.code();
      }
      EXPECT_EQ(code, kDeviceUnavailable);
      printer.AbandonJob();
      TestProgram t;
      test::ExpectPrinterFailureThenGoOn(t, printer);
      EXPECT_FALSE(std::filesystem::exists(pdf));
    }
    PdfPrinter printer(pdf, Paper::kA4);
    printer.Line(" a card");
    printer.EndJob();
    EXPECT_EQ(PdfPages(pdf, Paper::kA4), Pages{std::vector<std::string>{"a card"}});
    std::filesystem::remove(pdf);
  }
}

}  // namespace
}  // namespace sw
