/*
 * Tests the value report from stored history lines to the printed table, CSV, sparkline and
 * charts. The fixture tests write SWVALUE.CSV into a temporary directory and call Run with shared
 * options, or hand parsed lines straight to the aggregation. Aggregation takes the latest line of
 * a file and sums over the files, so a file with no new line still counts with its old values.
 * Status 0 goes with a finished report or with no history yet, status 1 with unreadable history,
 * an unknown card type or a file that could not be written.
 */
#include "interchange/value_history_report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "interchange/history_chart.h"
#include "platform/cairo_calls.h"
#include "platform/shared_library.h"
#include "fixed_time_zone.h"
#include "test_program.h"

namespace sw {
namespace {

using test::TempDir;

// Three days of a small collection, in Central European time. The line at
// 23:30 UTC on the 24th is 00:30 local time on the 25th.
constexpr const char* kThreeDays =
    "time,file,card_type,records,copies,low_value,high_value\r\n"
    "2026-12-23T10:00:00+01:00,TOPPBASE.D92,Baseball,10,12,20.00,40.00\r\n"
    "2026-12-23T11:00:00+01:00,FLEEFOOT.D91,Football,5,5,5.00,10.00\r\n"
    "2026-12-23T15:00:00+01:00,TOPPBASE.D92,Baseball,11,13,22.00,45.00\r\n"
    "2026-12-24T09:00:00+01:00,\"DONRBASE.D90\",baseball,3,3,\"1.50\",3.00\r\n"
    "2026-12-24T23:30:00+00:00,FLEEFOOT.D91,Football,6,7,7.00,14.50\r\n"
    "2026-12-25T10:15:00+01:00,TOPPBASE.D92,Baseball,0,0,0.00,0.00\r\n";

// Options stay set from one Run to the next inside a test, so a second call builds on the first.
// The next test starts with a new fixture.
class HistoryReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options.directory = dir.path();
    options.glyphs = SparkGlyphs::kBlocks;
  }
  int Run() {
    // Emptying both streams lets a test compare the whole output of its latest call. Tests that
    // pass out and err to other functions see the text add up instead.
    out.str("");
    err.str("");
    return RunHistoryReport(options, out, err);
  }
  // Goes around the file and the options. An empty type takes in all card types, and the parser's
  // warnings are dropped because just the lines are passed on.
  std::vector<PeriodValues> Periods(HistoryPeriod by, const std::string& type = "") {
    return AggregateHistory(ParseValueHistory(kThreeDays).lines, by, type);
  }

  TempDir dir;
  HistoryOptions options;
  std::ostringstream out, err;
  // Report days are local days. In another zone the 23:30 UTC line could stay on the 24th and move
  // its values between two expected rows.
  test::FixedTimeZone zone;
};

TEST_F(HistoryReportTest, ThreeDaysGiveTheTableAndSparkline) {
  dir.Write(kValueHistoryFile, kThreeDays);
  EXPECT_EQ(Run(), 0);
  // On the 23rd the later TOPPBASE line replaces the earlier one, so the high value is 45.00 +
  // 10.00 = 55.00. The 24th adds DONRBASE's 3.00. On the 25th TOPPBASE drops to zero and FLEEFOOT
  // rises to 14.50, which with the 3.00 carried on gives 17.50.
  EXPECT_EQ(out.str(),
            "Period      Records  Copies  Low value  High value  Change\n"
            "2026-12-23       16      18      27.00       55.00\n"
            "2026-12-24       19      21      28.50       58.00   +3.00\n"
            "2026-12-25        9      10       8.50       17.50  -40.50\n"
            "\n"
            "▇█▁\n");
  EXPECT_EQ(err.str(), "");

  options.csv = true;
  // The filter ignores letter case: DONRBASE is stored as "baseball" and still counts. In CSV the
  // first change is an empty field and a rise has no plus sign.
  options.cardType = "BASEBALL";
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(out.str(),
            "period,records,copies,low_value,high_value,change\r\n"
            "2026-12-23,11,13,22.00,45.00,\r\n"
            "2026-12-24,14,16,23.50,48.00,3.00\r\n"
            "2026-12-25,3,3,1.50,3.00,-45.00\r\n");
}

TEST_F(HistoryReportTest, WeeksAndMonthsSumEachFilesLatestLine) {
  struct Case {
    HistoryPeriod by;
    const char* period;
  } cases[] = {{HistoryPeriod::kWeek, "2026-W52"}, {HistoryPeriod::kMonth, "2026-12"}};
  for (const Case& c : cases) {
    std::vector<PeriodValues> periods = Periods(c.by);
    ASSERT_EQ(periods.size(), 1u);
    EXPECT_EQ(periods[0].period, c.period);
    // The latest lines are FLEEFOOT with 6 records, DONRBASE with 3 and TOPPBASE with 0. Their
    // high values are 14.50 + 3.00 + 0.00, or 1750 cents. A single period has no predecessor, so
    // its change is absent rather than zero.
    EXPECT_EQ(periods[0].records, 9);
    EXPECT_EQ(periods[0].highCents, 1750);
    EXPECT_FALSE(periods[0].changeCents.has_value());
  }

  // Periods without lines carry the values on; an ISO week can belong to
  // the year before or after its days.
  std::vector<ValueLine> lines = ParseValueHistory(
      "2026-12-30T12:00:00+01:00,A.D92,Baseball,1,1,1.00,2.00\n"
      "2027-01-19T12:00:00+01:00,A.D92,Baseball,2,2,2.00,5.00\n").lines;
  std::vector<std::string> names;
  for (const PeriodValues& p : AggregateHistory(lines, HistoryPeriod::kWeek))
    names.push_back(p.period + " " + FormatCents(p.highCents));
  // 30 December 2026 lies in week 53 and 19 January 2027 in week 3. Weeks 1 and 2 have no lines
  // and repeat the 2.00.
  EXPECT_EQ(names, (std::vector<std::string>{"2026-W53 2.00", "2027-W01 2.00", "2027-W02 2.00",
                                             "2027-W03 5.00"}));
  names.clear();
  for (const PeriodValues& p : AggregateHistory(lines, HistoryPeriod::kMonth))
    names.push_back(p.period + " " + FormatCents(p.highCents) + " " +
                    (p.changeCents ? FormatCents(*p.changeCents) : "none"));
  EXPECT_EQ(names, (std::vector<std::string>{"2026-12 2.00 none", "2027-01 5.00 3.00"}));
}

// The order of the file is the order the lines were written in: after a
// clock that ran ahead once, the lines written later still count, and each
// file ends at its last line.
TEST_F(HistoryReportTest, AClockThatRanAheadHidesNoLaterChange) {
  std::vector<ValueLine> lines = ParseValueHistory(
      "2026-12-23T12:00:00+01:00,A.D92,Baseball,1,1,1.00,1.00\n"
      "2030-06-01T12:00:00+01:00,A.D92,Baseball,1,1,1.00,9.00\n"
      "2026-12-24T12:00:00+01:00,A.D92,Baseball,1,1,1.00,3.00\n").lines;
  std::vector<std::string> names;
  for (const PeriodValues& p : AggregateHistory(lines, HistoryPeriod::kDay))
    names.push_back(p.period + " " + FormatCents(p.highCents));
  // The 3.00 follows the 9.00 in the file and so replaces it, although its time is earlier. No
  // period is opened for 2030; sorting by time would have left 9.00 as the last value.
  EXPECT_EQ(names, (std::vector<std::string>{"2026-12-23 1.00", "2026-12-24 3.00"}));
}

TEST_F(HistoryReportTest, TheSparklineSpansLowestToHighestInBlocksOrAscii) {
  std::vector<PeriodValues> periods = Periods(HistoryPeriod::kDay);
  EXPECT_EQ(HistorySparkline(periods, SparkGlyphs::kAscii), "#@_");
  // With equal values the span from lowest to highest is zero, so there is nothing to scale by,
  // and a middle block is drawn for each period.
  for (PeriodValues& p : periods) p.highCents = 500;
  EXPECT_EQ(HistorySparkline(periods, SparkGlyphs::kBlocks), "▄▄▄");
}

TEST_F(HistoryReportTest, SaysWhenThereIsNothingToShow) {
  // A missing history file is the normal state before the first recording, hence status 0, with
  // the hint on the error stream and nothing on the output.
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(),
            "No value history is recorded yet. It starts when the program leaves a data file,"
            " or now with: stackwise history --record\n");

  dir.Write(kValueHistoryFile, "2026-12-25,broken\r\n");
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(err.str(),
            "SWVALUE.CSV line 1: skipped, not the header, and 2 columns instead of 7\n"
            "SWVALUE.CSV holds no line that can be read.\n");

  dir.Write(kValueHistoryFile, std::string(kThreeDays) + "2026-12-25,broken\r\n");
  options.cardType = "Hockey";
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(err.str(),
            "SWVALUE.CSV line 8: skipped, 2 columns instead of 7\n"
            "No value history of the card type \"Hockey\".\n");
}

TEST_F(HistoryReportTest, RecordingAddsTheChangedFilesAndSaysSo) {
  std::vector<FileValues> present = {FileValues{"TOPPBASE.D92", "Baseball", 1, 1, 100, 200}};
  EXPECT_EQ(RecordPresentValues(dir.path(), present, 1798190100, out, err), 0);
  // The values equal those just recorded, so the later time alone adds no line, and that still
  // counts as success.
  EXPECT_EQ(RecordPresentValues(dir.path(), present, 1798190200, out, err), 0);
  EXPECT_EQ(out.str(), "SWVALUE.CSV: 1 line added.\nSWVALUE.CSV: no value changed.\n");
  EXPECT_EQ(RecordPresentValues(dir.File("gone"), present, 1798190100, out, err), 1);
  // Just the start of the message is compared, because the reason after it comes from the failed
  // call. Finding it at position 0 also shows that the two earlier calls wrote nothing to err.
  EXPECT_EQ(err.str().rfind("SWVALUE.CSV not written: ", 0), 0u) << err.str();
}

TEST(ChartLabelTest, TheLatestValuesAreLabelledToTheCent) {
  EXPECT_EQ(DollarLabel(115), "$1.15");
  // The sign stands before the dollar sign and has to survive a whole-dollar part of zero.
  EXPECT_EQ(DollarLabel(-29), "-$0.29");
  EXPECT_EQ(DollarLabel(0), "$0.00");
  EXPECT_EQ(DollarLabel(123456705), "$1,234,567.05");
}

TEST(ChartSizeTest, ReadsWidthByHeight) {
  struct Case {
    const char* text;
    bool valid;
    int width, height;
  } cases[] = {{"800x400", true, 800, 400}, {"1200X600", true, 1200, 600}, {"800", false, 0, 0},
               {"x400", false, 0, 0},       {"80x40", false, 0, 0},        {"800x400px", false, 0, 0},
               {"-800x400", false, 0, 0}};
  for (const Case& c : cases) {
    int width = 0, height = 0;
    EXPECT_EQ(ParseChartSize(c.text, width, height), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(std::pair(width, height), std::pair(c.width, c.height)) << c.text;
    }
  }
}

// The width and height from a PNG file's IHDR chunk.
std::pair<int, int> PngSize(const std::string& bytes) {
  // PNG stores numbers with the highest byte first. The casts matter where char is signed: 640 is
  // the bytes 00 00 02 80, and a sign-extended 80 would turn the result into -128.
  auto word = [&](size_t at) {
    return static_cast<int>(static_cast<unsigned char>(bytes[at]) << 24 |
                            static_cast<unsigned char>(bytes[at + 1]) << 16 |
                            static_cast<unsigned char>(bytes[at + 2]) << 8 |
                            static_cast<unsigned char>(bytes[at + 3]));
  };
  // The length is tested before word reads up to byte 23: signature 8, chunk length 4, chunk type
  // 4, width 4, height 4. Anything else gives 0 by 0, which equals no size asked for here.
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
      bytes.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  return {word(16), word(20)};
}

TEST_F(HistoryReportTest, ChartsAreWrittenAsSvgThatRendersAndPngOfTheSizeAsked) {
  dir.Write(kValueHistoryFile, kThreeDays);
  options.svgFile = dir.File("value.svg");
  options.pngFile = dir.File("value.png");
  options.width = 640;
  options.height = 360;
  options.cardType = "baseball";
  EXPECT_EQ(Run(), 0) << err.str();
  EXPECT_EQ(PngSize(dir.Read("value.png")), std::pair(640, 360));
  std::string svg = dir.Read("value.svg");
  EXPECT_NE(svg.find("<svg"), std::string::npos);

  // Rendering with a separate program shows that the SVG can be drawn, beyond merely holding an
  // svg tag. The test therefore needs rsvg-convert on the machine.
  std::string command = "rsvg-convert -o '" + dir.File("rendered.png") + "' '" +
                        options.svgFile + "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(PngSize(dir.Read("rendered.png")), std::pair(640, 360));

  // A card-type name that is not UTF-8 still gets its chart.
  EXPECT_EQ(WriteHistoryChart(dir.File("odd.svg"), ChartFormat::kSvg, Periods(HistoryPeriod::kDay),
                              HistoryPeriod::kDay, "Base\x9a\xe0\x80" "ball", 800, 400),
            "");

  // The SVG path is still good, so one failing chart is enough for status 1.
  options.pngFile = dir.File("no-such-folder/value.png");
  EXPECT_EQ(Run(), 1);
  EXPECT_NE(err.str().find("no-such-folder/value.png: No such file or directory"), std::string::npos)
      << err.str();
}

// cairo is loaded at the first chart. Without it a chart cannot be drawn:
// each file asked for is named with the loader's reason (status 1), none is
// written, the table is still printed; with cairo back both are drawn.
TEST_F(HistoryReportTest, ChartsWithoutCairoAreNamedAndNotWritten) {
  dir.Write(kValueHistoryFile, kThreeDays);
  options.svgFile = dir.File("value.svg");
  options.pngFile = dir.File("value.png");
  {
    SharedLibraryStandIn standIn(kCairoLibrary, "libcairo-missing.so.2");
    EXPECT_EQ(Run(), 1);
    for (const std::string& chart : {options.svgFile, options.pngFile}) {
      EXPECT_NE(err.str().find(chart + ": libcairo-missing.so.2: cannot open shared object file"),
                std::string::npos)
          << err.str();
      EXPECT_FALSE(std::ifstream(chart).good()) << chart;
    }
    EXPECT_NE(out.str().find("2026-12-25        9      10"), std::string::npos) << out.str();
  }
  // The same options now succeed, so a failed load must not be remembered. No size was set, which
  // makes the PNG the default 800 by 400.
  EXPECT_EQ(Run(), 0) << err.str();
  EXPECT_NE(dir.Read("value.svg").find("<svg"), std::string::npos);
  EXPECT_EQ(PngSize(dir.Read("value.png")), std::pair(800, 400));
}

}  // namespace
}  // namespace sw
