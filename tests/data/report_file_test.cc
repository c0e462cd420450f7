/*
 * Checks reports from choosing their number to listing them in the index. Matches are added to a
 * report in memory, which yields its text lines, its index line and its totals; Commit then writes
 * the report file first and the index line after it. The tests compare the text column by column,
 * because the lines have fixed widths, and use a fault hook on the disk to make writes fail or to
 * see which files are synced.
 */
#include "data/report_file.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <cerrno>

#include "text/convert.h"
#include "records.h"
#include "test_program.h"

namespace sw {
namespace {

using test::TestProgram;

using test::Card;

// One blank and 78 dashes, 79 columns in all, as wide as a match line.
const std::string kRule = " " + std::string(78, '-');

TEST(NextReportNameTest, NumbersRunFrom001To999AndWrap) {
  struct Case {
    const char* last;
    ReportStep step;
    const char* next;
  } cases[] = {
      {"", ReportStep::kForward, "SWREPORT.001"},  // no number stored yet
      {"SWREPORT.000", ReportStep::kForward, "SWREPORT.001"},
      {"SWREPORT.004   ", ReportStep::kForward, "SWREPORT.005"},
      {"SWREPORT.998", ReportStep::kForward, "SWREPORT.999"},
      {"SWREPORT.999", ReportStep::kForward, "SWREPORT.001"},
      {"SWREPORT.001", ReportStep::kBack, "SWREPORT.000"},  // cancelled right after a wrap
      {"SWREPORT.999", ReportStep::kBack, "SWREPORT.998"},
      {"SWREPORT.000", ReportStep::kBack, "SWREPORT.000"},
      {"SWREPORT.XYZ", ReportStep::kForward, "SWREPORT.001"},
      {"SWREPORT.-05", ReportStep::kForward, "SWREPORT.001"},
  };
  for (const auto& c : cases) {
    // The function changes the name passed to it as well as returning it, so each case works on a
    // copy and both results are checked.
    std::string stored = c.last;
    // Forward goes from 999 to 001 and skips 000, while back stops at 000. An ending that is not a
    // plain number counts as no number stored, so the next report is 001.
    EXPECT_EQ(NextReportName(stored, c.step), c.next) << c.last;
    EXPECT_EQ(stored, c.next);
  }
}

// A number stored behind the reports (the program was killed before it
// saved its settings) moves past every report file and index line.
TEST(NextReportNameTest, ANewReportNeverTakesTheNumberOfAnExistingReport) {
  struct Case {
    const char* stored;
    std::vector<int> files;
    std::vector<int> indexLines;
    const char* next;
  } cases[] = {
      {"SWREPORT.000", {1}, {}, "SWREPORT.002"},
      {"SWREPORT.000", {}, {1, 2}, "SWREPORT.003"},
      {"SWREPORT.001", {1, 2, 4}, {1, 2, 3}, "SWREPORT.005"},
      {"SWREPORT.998", {999, 1}, {}, "SWREPORT.002"},
      {"SWREPORT.004", {}, {}, "SWREPORT.005"},
  };
  auto name = [](int n) {
    char text[16];
    std::snprintf(text, sizeof text, "SWREPORT.%03d", n);
    return std::string(text);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each case gets its own directory, so that reports of one case do not take numbers in the
    // next.
    test::TempDir dir;
    DiskServices disk(dir.path());
    for (int n : c.files) dir.Write(name(n), "an older report\r\n");
    std::string index;
    for (int n : c.indexLines) index += ReportIndexLine(name(n), "Old", 1, false, 1) + "\r\n";
    if (!index.empty()) dir.Write(kReportIndexFile, index);
    std::string stored = c.stored;
    EXPECT_EQ(NextFreeReportName(disk, stored), c.next);
    EXPECT_EQ(stored, c.next);
  }
  // With all 999 numbers taken, the next one is replaced, as after 999.
  test::TempDir dir;
  DiskServices disk(dir.path());
  for (int n = 1; n <= 999; ++n) dir.Write(name(n), "x");
  std::string stored = "SWREPORT.005";
  EXPECT_EQ(NextFreeReportName(disk, stored), "SWREPORT.006");
}

TEST(ReportFileTest, LinesOfASmallReport) {
  ReportFile report("SWREPORT.001", "Rookies   ", /*wishList=*/false);
  // The year column is read from the file name's extension, not from the card: D89 prints as '89
  // and DRR as 'RR.
  report.AddMatch("TOPSBSBL.D89", Card("TOPPS", 7, "R.", "Jackson", 2, 1.5, 3.25));
  report.AddMatch("MIXDBSBL.DRR", Card("FLEER", 123, "", "Ryan", 1, 0, 12));
  std::vector<std::string> lines = report.Lines();
  // Seven heading lines, two matches, a rule and the total line.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0].substr(0, 20), "           STACKWISE");
  EXPECT_EQ(lines[1], " ");
  // The memo loses its trailing blanks before it is framed. The framed text has 11 characters, and
  // 40 less half of that, rounded down to 5, leaves 35 blanks.
  EXPECT_EQ(lines[2], std::string(35, ' ') + "* Rookies *");
  EXPECT_EQ(lines[3], " ");
  EXPECT_EQ(lines[4], kRule);
  EXPECT_EQ(lines[5],
            " Yr.   Mfg.       Card#   *Player*         Qty.    *LO*       *HI*    HI x Qty.");
  EXPECT_EQ(lines[6], kRule);
  //                   1-5     6-17            18-22    23-44
  EXPECT_EQ(lines[7], std::string(" '89 ") + "TOPPS       " + "    7" + "  R. Jackson          " +
                          " 2" + "  $    1.50" + "  $    3.25" + "  $    6.50");
  // Only the first match carries dollar signs; later lines have blanks in their place, so the
  // columns still line up.
  EXPECT_EQ(lines[8], std::string(" 'RR ") + "FLEER       " + "  123" + "  Ryan                " +
                          " 1" + "       0.00" + "      12.00" + "      12.00");
  EXPECT_EQ(lines[7].size(), 79u);
  EXPECT_EQ(lines[8].size(), 79u);
  EXPECT_EQ(lines[9], kRule);
  // The quantities 2 and 1 add up to 3, and the total is the high value times quantity, 6.50 plus
  // 12.00. The low values are not summed.
  EXPECT_EQ(lines[10], " Grand Total:" + std::string(27, ' ') + "     3" + std::string(24, ' ') +
                           "$   18.50");
  // The count here is the number of matches, 2, and not the quantity of 3 that the grand total
  // shows.
  EXPECT_EQ(report.IndexLine(),
            "001  * Rookies *" + std::string(26, ' ') + " " + "     2" + "    $   18.50");
  EXPECT_EQ(report.IndexLine().size(), 62u);
  EXPECT_EQ(report.MemoLine(), lines[2]);
}

TEST(ReportFileTest, AmountsTooWideForTheirPictures) {
  ReportFile report("SWREPORT.012", "", false);
  report.AddMatch("TOPSBSBL.D90", Card("TOPPS", 1, "", "Big", 2, 50000, 60000));
  std::vector<std::string> lines = report.Lines();
  // A product of six digits is written whole after a "%"; the sums show dashes.
  EXPECT_EQ(lines[7].substr(44), " 2  $50000.00  $60000.00  $%120000.00");
  EXPECT_EQ(lines.back().substr(40), "     2" + std::string(24, ' ') + "$-----.--");
  EXPECT_EQ(report.IndexLine(), "012  *  *" + std::string(33, ' ') + "      1    $-----.--");
  // A sum of exactly 100000.00, and sums of quantity above 999999.
  EXPECT_EQ(ReportTotalLine(false, 1234567, 100000).substr(40),
            "999999" + std::string(24, ' ') + "$-----.--");
  // The largest sum that still fits its picture.
  EXPECT_EQ(ReportTotalLine(false, 5, 99999.99).substr(40), "     5" + std::string(24, ' ') +
                                                                 "$99999.99");
  // The amount is judged after rounding to cents: 99999.996 becomes 100000.00, which no longer
  // fits, so dashes appear.
  EXPECT_EQ(ReportIndexLine("SWREPORT.003", "x", 4, false, 99999.996).substr(49), "    $-----.--");
}

TEST(ReportFileTest, WishListForms) {
  ReportFile report("SWREPORT.002", "Want list", /*wishList=*/true);
  report.AddMatch("TOPSBSBL.D88", Card("TOPPS", 44, "", "Smith", 0, 1, 2));
  std::vector<std::string> lines = report.Lines();
  // A wish list may hold cards with quantity 0, which makes the product 0.00 whatever the high
  // value is.
  EXPECT_EQ(lines[7].substr(44), " 0  $    1.00  $    2.00  $    0.00");
  EXPECT_EQ(lines.back(), std::string(18, ' ') + "(Wish List - Grand Totals are not applicable)");
  // The matches are still counted, but the amount gives way to the wish list mark.
  EXPECT_EQ(report.IndexLine(),
            "002  * Want list *" + std::string(24, ' ') + " " + "     1" + "  [Wish List]");
}

TEST(ReportFileTest, MemoIsCutTo33CharactersAndFramed) {
  std::string memo(40, 'm');
  // 33 characters of memo and two at each end make 37, the widest a framed memo gets.
  EXPECT_EQ(FramedMemo(memo), "* " + std::string(33, 'm') + " *");
  EXPECT_EQ(FramedMemo("a, b  "), "* a, b *");
  // 37 characters framed: (40 - 18) blanks put it in the middle of 80 columns.
  EXPECT_EQ(ReportHeader(memo)[2], std::string(22, ' ') + FramedMemo(memo));
}

struct ReportCommitTest : ::testing::Test {
  TestProgram t;
  CardRecord card = Card("TOPPS", 7, "R.", "Jackson", 2, 1.5, 3.25);
};

TEST_F(ReportCommitTest, CompleteReportIsWrittenThenIndexed) {
  t.dir.Write("SWREPORT.001", "an older report of the same number");
  // A report without matches returns false from Commit and touches nothing: the older file of that
  // number survives and no index is made.
  ReportFile empty("SWREPORT.001", "nothing", false);
  EXPECT_FALSE(empty.Commit(t.disk));
  EXPECT_EQ(t.dir.Read("SWREPORT.001"), "an older report of the same number");
  EXPECT_FALSE(t.dir.Exists("SWREPORT.DAT"));

  // With a match in it, a report of the same number replaces the older file completely.
  ReportFile first("SWREPORT.001", "one", false);
  first.AddMatch("TOPSBSBL.D89", card);
  EXPECT_TRUE(first.Commit(t.disk));
  std::string expected;
  for (const auto& line : first.Lines()) expected += line + "\r\n";
  EXPECT_EQ(t.dir.Read("SWREPORT.001"), expected);

  ReportFile second("SWREPORT.002", "two", true);
  second.AddMatch("TOPSBSBL.D89", card);
  second.Commit(t.disk);
  // The second commit adds its line after the first one's, so the index runs from oldest to
  // newest.
  EXPECT_EQ(t.dir.Read("SWREPORT.DAT"), first.IndexLine() + "\r\n" + second.IndexLine() + "\r\n");
  std::vector<std::string> index = ReadReportIndex(t.disk);
  ASSERT_EQ(index.size(), 2u);
  EXPECT_EQ(index[1], TrimRight(second.IndexLine()));
  // The index line's leading digits are enough to find the report's file again.
  EXPECT_EQ(ReportNameOfIndexLine(index[1]), "SWREPORT.002");
}

TEST_F(ReportCommitTest, FailedWriteLeavesNoPartialFileAndNoIndexLine) {
  t.dir.Write("SWREPORT.DAT", "001  old\r\n");
  ReportFile report("SWREPORT.002", "full disk", false);
  report.AddMatch("TOPSBSBL.D89", card);
  // The hook returns an error number to make an operation fail and 0 to let it go on. Here all
  // writes fail as if the disk were full.
  t.disk.SetFaultHook([](const std::string& op, const std::string&) {
    return op == "write" ? ENOSPC : 0;
  });
  EXPECT_THROW(report.Commit(t.disk), Failure);
  EXPECT_FALSE(t.dir.Exists("SWREPORT.002"));
  // The index must not name a report that was never completed, so its old content has to be
  // unchanged after the failure.
  EXPECT_EQ(t.dir.Read("SWREPORT.DAT"), "001  old\r\n");
}

// A report can be made again, so it is not pushed to the disk; the files
// it cannot be made from are.
TEST_F(ReportCommitTest, ReportIsWrittenWithoutSyncTextFilesWithIt) {
  std::vector<std::string> synced;
  t.disk.SetFaultHook([&](const std::string& op, const std::string& name) {
    if (op == "fsync") synced.push_back(name);
    return 0;
  });
  ReportFile report("SWREPORT.001", "fast", false);
  report.AddMatch("TOPSBSBL.D89", card);
  EXPECT_TRUE(report.Commit(t.disk));
  EXPECT_TRUE(t.dir.Exists("SWREPORT.001"));
  EXPECT_TRUE(synced.empty());
  // The same hook does see this file synced, which shows that the empty list above was not merely
  // a hook that never fires.
  t.disk.WriteTextFile("SW_USER.DAT", {"line"});
  EXPECT_EQ(synced, std::vector<std::string>{"SW_USER.DAT"});
}

TEST_F(ReportCommitTest, IndexKeepsTheNewest999Lines) {
  std::string index;
  for (int i = 1; i <= 1001; ++i) index += "line " + std::to_string(i) + "   \r\n";
  t.dir.Write("SWREPORT.DAT", index);
  std::vector<std::string> lines = ReadReportIndex(t.disk);
  ASSERT_EQ(lines.size(), 999u);
  EXPECT_EQ(lines.front(), "line 3");
  EXPECT_EQ(lines.back(), "line 1001");
}

}  // namespace
}  // namespace sw
