// Damaged records whose prices are not finite numbers (NaN, infinity): they
// count as 0 in every total and show as 0.00, in the File Info panel, the
// workspaces and the reports.
#include <gtest/gtest.h>

#include <limits>

#include "app/main_flow.h"
#include "text/convert.h"
#include "data/card_file.h"
#include "data/report_file.h"
#include "data/set_file.h"
#include "reliability/reliability_fixture.h"
#include "sets/sets_workspace.h"
#include "test_program.h"

namespace sw {
namespace {

using test::BytesOf;
using test::TestProgram;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Two cards of 1.50 and 1.00 around two damaged ones: the total is 4.00.
std::vector<CardRecord> DamagedCards() {
  std::vector<CardRecord> cards = test::SomeCards(4, 1);
  const double highs[] = {1.5, kNaN, kInfinity, 1.0};
  for (size_t i = 0; i < cards.size(); ++i) {
    cards[i].quantity = 2;
    cards[i].highValue = highs[i];
    cards[i].lowValue = highs[i];
  }
  cards[3].quantity = 1;
  return cards;
}

bool ScreenShowsNoNumberText(const TestProgram& t) {
  for (int row = 1; row <= 25; ++row) {
    std::string text = t.Row(row);  // as printf writes them
    if (text.find("nan") != std::string::npos || text.find("inf") != std::string::npos) {
      ADD_FAILURE() << "row " << row << ": " << t.Row(row);
      return false;
    }
  }
  return true;
}

TEST(DamagedPricesTest, TheFileAndTheSetTablesCountThemAsZero) {
  TestProgram t;
  t.dir.Write("TOPSBSBL.D87", BytesOf(DamagedCards()));
  OpenCardFile(t.program.ui, t.disk, t.program.cards, "TOPSBSBL.D87");
  EXPECT_EQ(t.program.cards.totalValue, 4.0);
  EXPECT_EQ(t.program.cards.ComputeTotal(), 4.0);

  std::vector<SetRecord> sets = test::SomeSets(3, 1);
  sets[0].quantity = 1;
  sets[0].highValue = 2.5;
  sets[1].highValue = kNaN;
  sets[2].highValue = -kInfinity;
  t.dir.Write("TOPSBSBL.SET", BytesOf(sets));
  OpenSetFile(t.program.ui, t.disk, t.program.sets, "TOPSBSBL.SET");
  EXPECT_EQ(t.program.sets.totalValue, 2.5);
  EXPECT_EQ(t.program.sets.ComputeTotal(), 2.5);
  EXPECT_EQ(TrimRight(t.Text(13, 69, 8)), "2.50");
}

// In the card workspace: "+" on the NaN card leaves the total a number, and
// no price or total on the screen reads "nan".
TEST(DamagedPricesTest, TheWorkspaceShowsThemAsZero) {
  TestProgram t;
  t.InstallDefaults();
  t.dir.Write("TOPSBSBL.D87", BytesOf(DamagedCards()));
  t.program.selectDataFile = [](Program& p) {
    p.selection.cardType = "BASEBALL";
    p.selection.cardTypeCode = "BSBL";
    p.selection.manufacturer = FixedText("TOPPS", 12);
    p.selection.year = "1987";
    p.selection.fileName = "TOPSBSBL.D87";
  };
  t.Keys(" {DOWN}+");
  RunProgram(t.program);
  EXPECT_EQ(TrimRight(t.Text(13, 69, 8)), "4.00");
  EXPECT_TRUE(ScreenShowsNoNumberText(t));
}

TEST(DamagedPricesTest, AReportCountsThemAsZero) {
  ReportFile report("SWREPORT.001", "Damaged", /*wishList=*/false);
  for (const CardRecord& card : DamagedCards()) report.AddMatch("TOPSBSBL.D87", card);
  EXPECT_EQ(report.valueTotal(), 4.0);
  std::vector<std::string> lines = report.Lines();
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[8].substr(49), "    0.00       0.00       0.00");
  EXPECT_EQ(lines[12].substr(lines[12].size() - 9), "$    4.00");
  EXPECT_EQ(ReportTotalLine(false, 7, kNaN).substr(70), "$    0.00");
}

}  // namespace
}  // namespace sw
