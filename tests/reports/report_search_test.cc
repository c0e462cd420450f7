/*
 * Tests the steps of a report one by one, without the dialogue: which card files are picked and in
 * what order, which cards match, what the search writes, and how the lines are laid out on pages.
 * A ReportSpec is filled in by hand and goes to CardMatcher or, together with its list of files,
 * through DirectReport to RunReport. RunReport still asks about a printed copy after a successful
 * search, so those runs need a scripted N.
 */
#include "reports/report_search.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "reports/file_table.h"
#include "reports/report_printing.h"
#include "reports/report_fixture.h"

namespace sw {
namespace {

using test::Card;
using test::ReportCollection;

TEST(FileTableTest, CardFilesOfTheTypeRareFirstThenByYear) {
  ReportCollection t;
  // Written in lower case and expected in capitals, in its place by year before the 88 files.
  t.dir.Write("topsbsbl.d50", test::FileOf({Card("TOPPS", 1, "", "Old", 1, 1, 1)}));
  t.dir.Write("topsbsbl.d88", "");  // the same file under another letter case
  // A name that begins with a dot is left out, though its ending and card type would fit. The
  // fixture's set file and football file must be missing from the table too.
  t.dir.Write(".HIDEBSBL.D91", "");
  EXPECT_EQ(BuildFileTable(t.disk, "BSBL"),
            (std::vector<std::string>{"MIXDBSBL.DRR", "TOPSBSBL.D50", "FLERBSBL.D88",
                                      "TOPSBSBL.D88", "TOPSBSBL.D92"}));
  // A card type without files gives an empty table and no failure.
  EXPECT_TRUE(BuildFileTable(t.disk, "HOCK").empty());

  std::vector<std::string> table = BuildFileTable(t.disk, "BSBL");
  // The selections keep the order of the table, and the year is compared as the two characters
  // after the D, which is how "RR" finds the rare cards.
  EXPECT_EQ(FilesOfYear(table, "88"), (std::vector<std::string>{"FLERBSBL.D88", "TOPSBSBL.D88"}));
  EXPECT_EQ(FilesOfYear(table, "RR"), (std::vector<std::string>{"MIXDBSBL.DRR"}));
  EXPECT_EQ(FilesOfManufacturer(table, "TOPS"),
            (std::vector<std::string>{"TOPSBSBL.D50", "TOPSBSBL.D88", "TOPSBSBL.D92"}));
  EXPECT_TRUE(FilesOfManufacturer(table, "DOSS").empty());
}

TEST(CardMatcherTest, QuantityKindAndFilter) {
  // The prices 5 and 10 and the three user fields are chosen for the limits below: "rc" tests the
  // letter case, "RC ROOKIE" a longer field that merely contains the term, and the empty third
  // field a miss.
  const CardRecord card = Card("TOPPS", 7, "B.", "Sample", 2, 5, 10, {"rc", "RC ROOKIE", ""});
  // Has the same last name and prices as the other card, so in the first three cases it is the
  // quantity of 0 that decides.
  const CardRecord none = Card("TOPPS", 8, "", "Sample", 0, 5, 10);
  auto spec = [](ReportKind kind, ReportFilter filter = ReportFilter::kNone) {
    ReportSpec s;
    s.kind = kind;
    s.filter = filter;
    return s;
  };
  struct Case {
    const char* what;
    ReportSpec spec;
    bool card, none;
  };
  std::vector<Case> cases;
  // Takes the spec by value, so one spec can be altered and added again without changing the cases
  // already stored.
  auto add = [&](const char* what, ReportSpec s, bool card, bool none) {
    cases.push_back({what, std::move(s), card, none});
  };
  add("master", spec(ReportKind::kMaster), true, false);
  ReportSpec zero = spec(ReportKind::kMaster);
  zero.includeZero = true;
  add("quantity 0 included", zero, true, true);
  // includeZero is still set from the case before. The wish list then turns the choice round: the
  // card of quantity 2 drops out and only the one of quantity 0 is left.
  zero.wishList = true;
  add("wish list", zero, false, true);
  ReportSpec low = spec(ReportKind::kLowAbove);
  // Amounts are texts padded on the left to eight characters. A LO of 5 is above 4.99 but not
  // above 5.00, since the comparison is strict.
  low.amount = "    4.99";
  add("LO above 4.99", low, true, false);
  low.amount = "    5.00";
  add("LO equal is not above", low, false, false);
  ReportSpec high = spec(ReportKind::kHighAbove);
  high.amount = "    9.99";
  add("HI above 9.99", high, true, false);
  ReportSpec player = spec(ReportKind::kPlayer);
  player.playerName = "SAMPLE";
  add("last name", player, true, false);
  player.playerName = "B. SAMPLE";
  player.initialMode = true;
  add("initial and last name", player, true, false);
  // The name has to match as a whole, so "SAMP" does not find "Sample".
  player.playerName = "SAMP";
  player.initialMode = false;
  add("a part of the name", player, false, false);
  ReportSpec term = spec(ReportKind::kMaster, ReportFilter::kUserField1);
  term.searchTerm = "RC";
  add("field 1 in capitals", term, true, false);
  term.filter = ReportFilter::kUserField2;
  add("the term must be the whole field", term, false, false);
  term.filter = ReportFilter::kAnyUserField;
  add("any field", term, true, false);
  // The term stands in field 2, but the filter looks at field 3 alone, which is empty.
  term.searchTerm = "RC ROOKIE";
  term.filter = ReportFilter::kUserField3;
  add("field 3", term, false, false);
  ReportSpec lowFilter = spec(ReportKind::kYear, ReportFilter::kLowAbove);
  lowFilter.filterAmount = "    5.00";
  add("LO filter equal", lowFilter, false, false);
  // The card matches although the spec names no manufacturer: the matcher judges quantity, price,
  // player and fields, while year and manufacturer are settled by the files that are searched.
  ReportSpec highFilter = spec(ReportKind::kManufacturer, ReportFilter::kHighAbove);
  highFilter.filterAmount = "    9.00";
  add("HI filter", highFilter, true, false);

  for (const Case& c : cases) {
    CardMatcher matcher(c.spec);
    EXPECT_EQ(matcher.Matches(card), c.card) << c.what;
    EXPECT_EQ(matcher.Matches(none), c.none) << c.what;
  }
}

// The search run directly on a defined report, as the dialogue leaves it.
struct DirectReport : ReportCollection {
  ReportSpec Master(std::vector<std::string> files) {
    ReportSpec spec;
    spec.kind = ReportKind::kMaster;
    spec.memo = "Direct";
    spec.files = std::move(files);
    return spec;
  }
  // The free space is a parameter, so a test can play a full disk without filling one; INT32_MAX
  // stands for plenty. The saved area has to outlive the call that is handed it.
  void Run(const ReportSpec& spec, int64_t freeSpace) {
    reporting::SavedArea info(program.ui, 15, 67, 8, 17);
    RunReport(ReportContextOf(program), spec, freeSpace, info);
  }
};

TEST(RunReportTest, LowDiskSpaceWritesNothingAndGivesTheNumberBack) {
  DirectReport t;
  t.program.settings.reportFileName = "SWREPORT.006";
  t.Keys(" ");
  t.Run(t.Master({"TOPSBSBL.D92"}), 80000 + 323 + 40);
  EXPECT_FALSE(t.dir.Exists("SWREPORT.007"));
  EXPECT_FALSE(t.dir.Exists("SWREPORT.DAT"));
  // Number 007 was taken for the new report and given back, so the next report will not leave a
  // gap.
  EXPECT_EQ(t.program.settings.reportFileName, "SWREPORT.006");
  EXPECT_EQ(t.sound.Made().back(), (ToneEvent{400, 4}));  // the alarm
}

TEST(RunReportTest, AFailedWriteGivesTheNumberBack) {
  DirectReport t;
  t.disk.SetFaultHook([](const std::string& op, const std::string& name) {
    // Fails the writes to every file with SWREPORT in its name, which takes in the index as well
    // as the report. The card files can still be read.
    return op == "write" && name.find("SWREPORT") != std::string::npos ? ENOSPC : 0;
  });
  EXPECT_THROW(t.Run(t.Master({"TOPSBSBL.D92"}), INT32_MAX), Failure);
  EXPECT_FALSE(t.dir.Exists("SWREPORT.001"));
  EXPECT_FALSE(t.dir.Exists("SWREPORT.DAT"));
  EXPECT_EQ(t.program.settings.reportFileName, "SWREPORT.000");
  // The exception must not leave the report's file number open, or a later report could not use
  // it.
  EXPECT_FALSE(t.disk.IsOpen(2));
}

// SW_USER.DAT's number behind the files, as a program killed after a report
// leaves it: the new report takes the next free number and the older ones
// stay as they were.
TEST(RunReportTest, ANumberStoredBehindTheReportsMovesPastThem) {
  DirectReport t;
  // Counting on from 000 would give 001, a name already in use. The new report has to become 002.
  t.program.settings.reportFileName = "SWREPORT.000";
  t.dir.Write("SWREPORT.001", "the report of the killed run\r\n");
  const std::string index = ReportIndexLine("SWREPORT.001", "Before the kill", 1, false, 1) + "\r\n";
  t.dir.Write(kReportIndexFile, index);
  t.Keys("N");
  t.Run(t.Master({"TOPSBSBL.D92"}), INT32_MAX);
  EXPECT_EQ(t.dir.Read("SWREPORT.001"), "the report of the killed run\r\n");
  EXPECT_TRUE(t.dir.Exists("SWREPORT.002"));
  EXPECT_EQ(t.program.settings.reportFileName, "SWREPORT.002");
  std::vector<std::string> lines = t.disk.ReadTextFile(kReportIndexFile);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 3), "001");
  EXPECT_EQ(lines[1].substr(0, 3), "002");
}

TEST(RunReportTest, StopsAt99999Matches) {
  DirectReport t;
  const std::string card = test::FileOf({Card("TOPPS", 1, "", "Many", 1, 1, 1)});
  std::string bytes;
  bytes.reserve(card.size() * 60000);
  // Two files of 60000 cards are more than the limit: the first is used up whole and the second
  // supplies 39999, which makes 99999.
  for (int i = 0; i < 60000; ++i) bytes += card;
  t.dir.Write("TOPSBSBL.D90", bytes);
  t.dir.Write("TOPSBSBL.D91", bytes);
  t.Keys("N");
  t.Run(t.Master({"TOPSBSBL.D90", "TOPSBSBL.D91", "TOPSBSBL.D92"}), INT32_MAX);
  std::vector<std::string> lines = t.disk.ReadTextFile("SWREPORT.001");
  // Seven heading lines, one line for each match and two closing lines. The last match is
  // therefore at index 7 + 99998.
  ASSERT_EQ(lines.size(), 7u + 99999u + 2u);
  EXPECT_EQ(lines[7 + 99998].substr(0, 4), " '91");  // D92 was never reached
  EXPECT_EQ(t.disk.ReadTextFile("SWREPORT.DAT")[0].substr(43, 6), " 99999");
}

// The completion message starts a column further left for each digit the
// count of matches grows by.
TEST(RunReportTest, TheCompletionMessageMakesRoomForLongerCounts) {
  struct Case {
    int matches;
    int column;
  } cases[] = {{999, 19}, {1000, 18}, {9999, 18}, {10000, 17}};
  const std::string card = test::FileOf({Card("TOPPS", 1, "", "Many", 1, 1, 1)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.matches);
    DirectReport t;
    std::string bytes;
    for (int i = 0; i < c.matches; ++i) bytes += card;
    t.dir.Write("TOPSBSBL.D90", bytes);
    // No keys are scripted, so the run stops at its first question with the completion message
    // still on the screen. That is what makes the column readable.
    EXPECT_THROW(t.Run(t.Master({"TOPSBSBL.D90"}), INT32_MAX), KeyScriptEnded);  // at Y/N
    EXPECT_EQ(t.Text(14, c.column, 11), "There were ");
  }
}

TEST(RunReportTest, DamagedRecordsKeepTheFileInLines) {
  DirectReport t;
  // Line breaks and the byte 1A, which old text files use as an end mark, would split or cut short
  // the report if they were written as they are.
  CardRecord damaged = Card("TO\r\nPS", 1, "\x1a", "Line\nBreak", 1, 1, 1);
  damaged.highValue = std::numeric_limits<double>::quiet_NaN();
  t.dir.Write("TOPSBSBL.D89", test::FileOf({damaged}));
  t.Keys("N");
  t.Run(t.Master({"TOPSBSBL.D89"}), INT32_MAX);
  std::vector<std::string> lines = t.disk.ReadTextFile("SWREPORT.001");
  // Seven heading lines, the one card and two closing lines; a line break let through would make
  // more.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[7].size(), 79u);
  // Each control character becomes one space, so "TO\r\nPS" keeps its six characters and the
  // columns after it stay in place.
  EXPECT_EQ(lines[7].substr(5, 6), "TO  PS");
  // The HI that is not a number counts as 0 in the closing line and does not spoil the sum.
  EXPECT_EQ(lines[9].substr(lines[9].size() - 8), "    0.00");
}

TEST(ReportPrintingTest, PagesOf54LinesWithTheirPageLines) {
  const std::string page1 = std::string(37, ' ') + "Page 1 \r\n";
  const std::string page2 = std::string(37, ' ') + "Page 2 \r\n";
  auto report = [](int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back("L" + std::to_string(i));
    return lines;
  };
  auto text = [](int from, int to) {
    std::string out;
    for (int i = from; i <= to; ++i) out += "L" + std::to_string(i) + "\r\n";
    return out;
  };
  auto empties = [](int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "\r\n";
    return out;
  };
  struct Case {
    int lines;
    bool feedAfterLast;
    // Every page puts 55 lines before its page line: 54 and 1 empty, 1 and 54 empty, or 20 and 35
    // empty. A page filled to its 54 lines is fed out even when feedAfterLast is false, and no
    // empty second page follows; the flag matters only for a last page that is not full.
    std::string expected;
  } cases[] = {
      {54, false, text(1, 54) + "\r\n" + page1 + "\f\r\n"},
      {55, true, text(1, 54) + "\r\n" + page1 + "\f\r\n" + text(55, 55) + empties(54) + page2 +
                     "\f\r\n"},
      {20, false, text(1, 20) + empties(35) + page1},
  };
  for (const Case& c : cases) {
    test::TestProgram t;
    EXPECT_TRUE(PrintReportPages(t.con, t.printer, report(c.lines), c.feedAfterLast));
    EXPECT_EQ(t.printer.Output(), c.expected) << c.lines;
  }
  test::TestProgram stopped;
  // Esc is already waiting when printing starts, so the call returns false before the first line
  // reaches the printer.
  stopped.backend.AddTypeAhead("{ESC}");
  EXPECT_FALSE(PrintReportPages(stopped.con, stopped.printer, report(3), true));
  EXPECT_EQ(stopped.printer.Output(), "");
}

}  // namespace
}  // namespace sw
