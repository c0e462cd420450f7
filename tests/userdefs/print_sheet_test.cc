/*
 * Runs the user-definables printout against scripted keys and a captured printer. SetUp fills one
 * set with entries at chosen indexes, so that each lands on a known line and column of the sheet.
 * The first test answers the prompt and splits the printer's bytes into lines, the second asks
 * UserDefinablesSheet for the lines directly, and the last two cover the prompt itself, cancelled
 * or still waiting.
 */
#include "userdefs/print_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "text/convert.h"
#include "data/userdefs_file.h"
#include "test_program.h"

namespace sw {
namespace {

using test::TestProgram;

// Each search starts just past the last CRLF, so output that ends in one gives no extra empty
// line, while a last piece without one is still kept. Empty output gives no lines.
std::vector<std::string> PrintedLines(const std::string& output) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find("\r\n", start);
    if (end == std::string::npos) end = output.size();
    lines.push_back(output.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

struct PrintSheetTest : ::testing::Test {
  TestProgram t;
  Program& p = t.program;

  void SetUp() override {
    t.clock.SetToday("07-04-1992");
    p.defs.setFileName = "USERDEF2.DAT";
    p.defs.fieldNames = {"Condition 12", "Team", ""};
    p.defs.cardTypes[0] = FixedText("Baseball", 12);
    p.defs.cardTypes[39] = FixedText("Hockey", 12);
    p.defs.manufacturers[0] = FixedText("Fleer", 12);
    p.defs.manufacturers[40] = FixedText("Topps", 12);
    p.defs.windowData[0][0] = FixedText("Mint", 10);
    p.defs.windowData[1][0] = FixedText("Cubs", 10);
    p.defs.windowData[2][0] = FixedText("DATE$", 10);
  }
};

TEST_F(PrintSheetTest, PrintsTheSixtyLinesOfTheSheet) {
  t.Keys(" ");
  PrintUserDefinables(UserDefsContextOf(p));
  std::vector<std::string> lines = PrintedLines(t.printer.Output());
  ASSERT_EQ(lines.size(), 60u);
  EXPECT_EQ(lines[0], TrimRight(lines[0]));
  EXPECT_NE(lines[0].find("STACKWISE"), std::string::npos);
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], std::string(15, ' ') + "USER-DEFINABLES * UD File: USERDEF2.DAT * 07/04/92");
  EXPECT_EQ(lines[3], "");
  const std::string rule = " " + std::string(78, '-');
  EXPECT_EQ(lines[4], rule);
  // A name of 12 characters is followed by 3 blanks, an empty one by 15.
  EXPECT_EQ(lines[5],
            " Card-Types        Manufacturers    Condition 12   Team" + std::string(11, ' '));
  EXPECT_EQ(lines[6], rule);
  // Columns 2, 20, 37, 52 and 67, every entry at its full width.
  EXPECT_EQ(lines[7].size(), 76u);
  EXPECT_EQ(lines[7].substr(0, 19), " Baseball" + std::string(10, ' '));
  EXPECT_EQ(lines[7].substr(19, 17), "Fleer" + std::string(12, ' '));
  EXPECT_EQ(lines[7].substr(36, 15), "Mint" + std::string(11, ' '));
  EXPECT_EQ(lines[7].substr(51, 15), "Cubs" + std::string(11, ' '));
  EXPECT_EQ(lines[7].substr(66), "DATE$     ");
  EXPECT_EQ(lines[8], std::string(76, ' '));
  EXPECT_EQ(lines[46], " Hockey      " + std::string(63, ' '));
  EXPECT_EQ(lines[47], std::string(19, ' ') + "Topps       ");
  EXPECT_EQ(lines[58], std::string(31, ' '));
  EXPECT_EQ(lines[59], "\x0c");
  EXPECT_EQ(t.printer.Output().substr(t.printer.Output().size() - 3), "\x0c\r\n");
  EXPECT_EQ(TrimRight(t.Row(24)), "");
}

TEST_F(PrintSheetTest, BannerIsCentred) {
  std::vector<std::string> lines = UserDefinablesSheet(p.defs, "07-04-1992");
  // One line fewer than the printer receives, because the closing form feed is not part of the
  // returned sheet.
  ASSERT_EQ(lines.size(), 59u);
  const std::string banner = Trim(lines[0]);
  const size_t length = banner.size();
  // Column 41 - length / 2, a half going to the even column.
  size_t column = 41 - (length + 1) / 2;
  // With 9 characters column is 41 - 5 = 36 and stays; with 11 it is 35, which is odd, so it
  // becomes 36.
  if (length % 2 == 1 && column % 2 == 1) ++column;
  EXPECT_EQ(lines[0], std::string(column - 1, ' ') + banner);
}

TEST_F(PrintSheetTest, EscAtPromptPrintsNothing) {
  t.Keys("{ESC}");
  PrintUserDefinables(UserDefsContextOf(p));
  EXPECT_EQ(t.printer.Output(), "");
  // The list is compared whole and in order, so an additional tone would fail the test as well.
  const std::vector<ToneEvent> expected = {{300, 2}, {500, 3}, {400, 1}, {300, 1}, {200, 2}};
  EXPECT_EQ(t.sound.Made(), expected);
  EXPECT_EQ(TrimRight(t.Row(24)), "");
}

TEST_F(PrintSheetTest, PromptWaitsOnRow24) {
  EXPECT_THROW(PrintUserDefinables(UserDefsContextOf(p)), KeyScriptEnded);
  EXPECT_EQ(t.Text(24, 1, 79),
            "Press any key when printer is ready (need just one sheet) or [ESC] to cancel...");
  EXPECT_EQ(t.Attr(24, 1), Attribute(15, 3));
}

}  // namespace
}  // namespace sw
