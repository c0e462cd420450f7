// A report in the making is held as the text of its file. Its lines, the
// file written and a second try after a failed write must all be the same
// text, however many lines it holds.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "text/convert.h"
#include "data/report_file.h"
#include "test_program.h"

namespace sw {
namespace {

CardRecord NumberedCard(int n) {
  CardRecord card;
  card.manufacturer = FixedText(n % 2 ? "TOPPS" : "FLEER", 12);
  card.number = static_cast<int16_t>(n % 990);
  card.initial = FixedText(n % 3 ? "K." : "", 2);
  card.lastName = FixedText("Player" + std::to_string(n), 16);
  card.quantity = static_cast<int16_t>(n % 9 + 1);
  card.lowValue = n * 0.25;
  card.highValue = n * 0.5;
  return card;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

TEST(ReportTextTest, LinesFileAndRetryAfterAFailedWriteAreOneText) {
  test::TestProgram t;
  ReportFile report("SWREPORT.003", "many", false);
  const int kMatches = 3000;
  for (int n = 1; n <= kMatches; ++n)
    report.AddMatch(n % 2 ? "TOPSBSBL.D89" : "FLERBSBL.DRR", NumberedCard(n));
  std::vector<std::string> lines = report.Lines();
  ASSERT_EQ(lines.size(), 7u + kMatches + 2u);
  EXPECT_EQ(lines[7], ReportMatchLine("TOPSBSBL.D89", NumberedCard(1), true));
  EXPECT_EQ(lines[8], ReportMatchLine("FLERBSBL.DRR", NumberedCard(2), false));
  EXPECT_EQ(lines.back(), ReportTotalLine(false, report.quantityTotal(), report.valueTotal()));

  bool full = true;
  t.disk.SetFaultHook([&](const std::string& op, const std::string&) {
    return full && op == "write" ? ENOSPC : 0;
  });
  EXPECT_THROW(report.Commit(t.disk), Failure);
  EXPECT_FALSE(t.dir.Exists("SWREPORT.003"));
  EXPECT_EQ(report.Lines(), lines);  // the failed write took its ending back off

  full = false;
  EXPECT_TRUE(report.Commit(t.disk));
  EXPECT_EQ(t.dir.Read("SWREPORT.003"), Joined(lines));
  EXPECT_EQ(report.Lines(), lines);
}

}  // namespace
}  // namespace sw
