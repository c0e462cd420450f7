/*
 * Checks the printed text of single sets and ranges line by line, and then the dialogues that
 * choose what to print. Everything goes to a memory printer that keeps adding to its output, so a
 * later look includes the earlier prints. Each print waits for one key at the printer prompt,
 * which is why the scripts end in a space. Single sets share a header as long as the file name
 * stays the same; a range is laid out in pages of 56 lines, each followed by a form feed.
 */
#include "sets/set_print.h"
#include "widgets/record_number.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/failure.h"
#include "sets_fixture.h"

namespace sw {
namespace {

using test::kRefuseTones;
using test::MakeSet;
using test::OpenSets;
using test::RunKey;
using test::TestProgram;

const std::string kRule = " " + std::string(78, '-');
const std::string kRangeHeader =
    " Year     Manufacturer   Beg#   End#    Qty.      *LO*       *HI*     HI x Qty.";
const std::string kSingleHeader =
    " Year     Manufacturer       Beg#  End#   Qty.     *LO*       *HI*     HI x Qty.";

std::vector<std::string> PrintedLines(const MemoryPrinter& printer) {
  std::vector<std::string> lines;
  const std::string& out = printer.Output();
  size_t start = 0;
  // Steps past each CR LF pair. Text after the last pair would leave start short of the end and
  // fail the check below.
  for (size_t end; (end = out.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(out.substr(start, end - start));
  EXPECT_EQ(start, out.size()) << "every printed line ends with CR LF";
  return lines;
}

// All sets are alike, each worth 1 x 2, so the line of one serves as the expected line for the
// others and the grand total is twice the count.
std::vector<SetRecord> Sets(int count) {
  std::vector<SetRecord> sets;
  for (int i = 1; i <= count; ++i) sets.push_back(MakeSet("1989", 1, 2));
  return sets;
}

TEST(SetLineTest, FirstLinesCarryTheDollarSignsAndTheGapDependsOnThePrint) {
  SetRecord set = MakeSet("1989", 2, 25, "1", "660", "TOPPS", 12.5);
  EXPECT_EQ(SetLine(set, true, 4),
            " 1989     TOPPS            1    660     2    $   12.50  $   25.00   $   50.00");
  // The gap lies between the last card number and the quantity, so 6 moves the quantity and all
  // the amounts two columns to the right of where 4 puts them.
  EXPECT_EQ(SetLine(set, false, 6),
            " 1989     TOPPS            1    660       2        12.50      25.00       50.00");
  set.quantity = 5;
  // 5 x 20000 is 100000.00, nine characters for a column of eight, so dashes are printed in its
  // place.
  set.highValue = 20000;
  std::string line = SetLine(set, false, 6);
  EXPECT_EQ(line.substr(line.size() - 12), "    -----.--");
}

TEST(SetPrintTest, SingleSetsOfOneFileShareOneHeader) {
  TestProgram t("/S");
  OpenSets(t, {MakeSet("1989", 2, 25, "1", "660", "TOPPS", 12.5), MakeSet("1990", 1, 3)});
  t.Keys("  ");
  PrintOneSet(SetContextOf(t.program), 1);
  PrintOneSet(SetContextOf(t.program), 2);
  std::vector<std::string> lines = PrintedLines(t.printer);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0].substr(0, 20), "           STACKWISE");
  EXPECT_LE(lines[0].size(), 80u);
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], kRule);
  EXPECT_EQ(lines[3], kSingleHeader);
  EXPECT_EQ(lines[4], kRule);
  EXPECT_EQ(lines[5], SetLine(t.program.sets.At(1), true, 4));
  EXPECT_EQ(lines[6], SetLine(t.program.sets.At(2), true, 4));

  // A set of another file starts with a header of its own.
  t.program.selection.fileName = "FLERBSBL.SET";
  t.Keys(" ");
  PrintOneSet(SetContextOf(t.program), 1);
  lines = PrintedLines(t.printer);
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[10], kSingleHeader);
}

TEST(SetPrintTest, EscAtThePrinterPromptPrintsNothing) {
  TestProgram t("/S");
  OpenSets(t, Sets(3));
  t.Keys("{ESC}");
  PrintOneSet(SetContextOf(t.program), 1);
  t.Keys("{ESC}");
  PrintSetRange(SetContextOf(t.program), 1, 3);
  EXPECT_EQ(t.printer.Output(), "");
  // A cancelled print must not remember the file, or the next set would be printed without its
  // header.
  EXPECT_TRUE(t.program.lastSetHeadingFile.empty());
}

// Page one has five head lines, 49 sets, a blank and the page number: 56 lines. Page two has no
// head: the other 11 sets, a rule, the total, 42 blanks to fill the page and the page number make
// 56 again. With two form feeds that comes to 114.
TEST(SetPrintTest, ARangeOfSixtySetsFillsTwoPagesOfFiftySixLines) {
  TestProgram t("/S");
  OpenSets(t, Sets(60));
  t.Keys(" ");
  PrintSetRange(SetContextOf(t.program), 1, 60);
  std::vector<std::string> lines = PrintedLines(t.printer);
  ASSERT_EQ(lines.size(), 114u);
  EXPECT_EQ(lines[3], kRangeHeader);
  EXPECT_EQ(lines[5], SetLine(t.program.sets.At(1), true, 6));
  for (int i = 6; i <= 53; ++i) EXPECT_EQ(lines[i], SetLine(t.program.sets.At(2), false, 6));
  EXPECT_EQ(lines[54], "");
  EXPECT_EQ(lines[55], std::string(37, ' ') + "Page 1 ");
  EXPECT_EQ(lines[56], "\f");
  for (int i = 57; i <= 67; ++i) EXPECT_EQ(lines[i], SetLine(t.program.sets.At(2), false, 6));
  EXPECT_EQ(lines[68], kRule);
  EXPECT_EQ(lines[69], " Grand Total:                            60" + std::string(27, ' ') +
                           "$  120.00");
  for (int i = 70; i <= 111; ++i) EXPECT_EQ(lines[i], "") << i;
  EXPECT_EQ(lines[112], std::string(37, ' ') + "Page 2 ");
  EXPECT_EQ(lines[113], "\f");
  EXPECT_EQ(Trim(t.Row(24)), "");
}

TEST(SetPrintTest, EscBetweenTwoLinesStopsTheRange) {
  TestProgram t("/S");
  OpenSets(t, Sets(5));
  t.Keys(" ");
  // Type-ahead is kept apart from the scripted space, which answers the printer prompt. The Esc is
  // noticed before the first set is printed.
  t.backend.AddTypeAhead("{ESC}");
  PrintSetRange(SetContextOf(t.program), 1, 5);
  std::vector<std::string> lines = PrintedLines(t.printer);
  ASSERT_EQ(lines.size(), 5u);  // the head only: no total, no page foot
  EXPECT_EQ(lines[4], kRule);
}

TEST(SetPrintOptionsTest, TheRangeDialogueAcceptsOnlyAValidFirstAndLast) {
  TestProgram t("/S");
  OpenSets(t, Sets(2));
  // 2 cannot start a range of two sets; 1 cannot end a range starting at 1.
  t.Keys("R2{ENTER}1{ENTER}1{ENTER}2{ENTER} ");
  RunKey(t, "P");
  std::vector<std::string> lines = PrintedLines(t.printer);
  ASSERT_EQ(lines.size(), 57u);  // a page of 56 lines and the form feed
  EXPECT_EQ(lines[3], kRangeHeader);
  EXPECT_EQ(lines[5], SetLine(t.program.sets.At(1), true, 6));
  EXPECT_EQ(lines[6], SetLine(t.program.sets.At(2), false, 6));
  EXPECT_NE(t.Row(24).find("[ALT+C] = Create Report"), std::string::npos);
}

// With one set there is no range to ask for, so even R goes straight to the printer prompt and the
// layout is that of a single set.
TEST(SetPrintOptionsTest, WithOneSetEveryChoicePrintsItAsASingleSet) {
  for (const char* choice : {"T", "A", "R"}) {
    SCOPED_TRACE(choice);
    TestProgram t("/S");
    OpenSets(t, Sets(1));
    t.Keys(std::string(choice) + " ");
    RunKey(t, "P");
    std::vector<std::string> lines = PrintedLines(t.printer);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], kSingleHeader);
  }
}

TEST(SetPrintOptionsTest, EscClosesTheWindowAndPrintsNothing) {
  TestProgram t("/S");
  OpenSets(t, Sets(3));
  ScreenSave top = t.program.ui.SaveRows(4, 7);
  // X is no valid choice and leaves the window open, so Esc is what closes it.
  t.Keys("X{ESC}");
  RunKey(t, "P");
  EXPECT_EQ(t.printer.Output(), "");
  EXPECT_EQ(t.program.ui.SaveRows(4, 7), top);

  t.Keys("R1{ENTER}{ESC}");  // Esc at the last record
  RunKey(t, "P");
  EXPECT_EQ(t.printer.Output(), "");
  EXPECT_EQ(t.program.ui.SaveRows(4, 7), top);
}

// Four keys are refused: Backspace and Enter while the field is empty, the x, and the 4 when three
// digits are already in. Backspace then takes off the 3, and the 5 makes 125.
TEST(RecordNumberEntryTest, DigitsUpToTheWidthAndRefusalsOtherwise) {
  TestProgram t("/S");
  t.Keys("{BS}{ENTER}x1234{BS}5{ENTER}");
  EXPECT_EQ(EnterRecordNumber(t.program.ui, t.program.editor, 5, 52), "125");
  EXPECT_FALSE(t.program.editor.cancelled);
  EXPECT_EQ(t.Text(5, 52, 3), "125");
  EXPECT_EQ(t.Attr(5, 52), Attribute(15, 4));
  std::vector<ToneEvent> four;
  for (int i = 0; i < 4; ++i) four.insert(four.end(), kRefuseTones.begin(), kRefuseTones.end());
  EXPECT_EQ(t.sound.Made(), four);

  // Esc throws away the digits already typed; the empty result comes with the cancelled flag set.
  t.Keys("12{ESC}");
  EXPECT_EQ(EnterRecordNumber(t.program.ui, t.program.editor, 5, 52), "");
  EXPECT_TRUE(t.program.editor.cancelled);
}

}  // namespace
}  // namespace sw
