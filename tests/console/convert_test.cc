/*
 * Pins down the conversions between numbers and text that the screens and lists build on: plain
 * and pictured numbers, reading a number from text, and fixed-width, trimmed and upper-cased text.
 * Most tests run a table of inputs and exact results.
 */
#include "console/convert.h"

#include <gtest/gtest.h>

namespace sw {
namespace {

TEST(ConvertTest, NumbersAsText) {
  // The first place is kept for the sign, blank when not negative, and a zero before the point is
  // dropped: 0.5 gives a blank and .5.
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {7, " 7"}, {-7, "-7"}, {0, " 0"}, {0.5, " .5"}, {-0.25, "-.25"},
      {12.5, " 12.5"}, {1234.56, " 1234.56"}, {99999.99, " 99999.99"}, {100, " 100"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
  // Adds a blank behind the number as well.
  EXPECT_EQ(BareNumber(7), " 7 ");
  EXPECT_EQ(BareNumber(-52), "-52 ");
}

TEST(ConvertTest, TextToNumber) {
  // Reading stops at the first character that does not fit, so 1.2.3 gives 1.2, and text without a
  // number gives 0.
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"  42", 42}, {"-3.5x", -3.5}, {"1.2.3", 1.2}, {"abc", 0}, {"", 0}, {"+7", 7}, {" .25", 0.25},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(TextNumber(c.text), c.value) << c.text;
}

TEST(ConvertTest, Pictures) {
  // A number too wide for its picture is printed whole behind a percent sign. Rounding comes
  // first: 9.996 becomes 10.00, which no longer fits. A minus takes up one of the places, so -5
  // fits two and -12.5 does not. The double nearest to 2.675 lies just below it, yet 2.68 is
  // expected, so plain binary rounding would not do.
  struct Case {
    double value;
    const char* picture;
    const char* text;
  } cases[] = {
      {0, "#.##", "0.00"},
      {7.5, "#.##", "7.50"},
      {1234.5, "#####.##", " 1234.50"},
      {0, "###", "  0"},
      {7, "##", " 7"},
      {2.675, "#.##", "2.68"},
      {0.005, "#.##", "0.01"},
      {9.996, "#.##", "%10.00"},
      {123456, "#####.##", "%123456.00"},
      {1000, "###", "%1000"},
      {-5, "##.##", "-5.00"},
      {-12.5, "##.##", "%-12.50"},
      {99999.99, "#####.##", "99999.99"},
  };
  for (const auto& c : cases) EXPECT_EQ(Picture(c.value, c.picture), c.text) << c.value << " " << c.picture;
}

TEST(ConvertTest, FixedWidthTextAndCase) {
  EXPECT_EQ(FixedText("TOPPS", 8), "TOPPS   ");
  EXPECT_EQ(FixedText("UPPER DECK CO", 10), "UPPER DECK");
  EXPECT_EQ(TrimRight("  a b  "), "  a b");
  EXPECT_EQ(Trim("\t a \t"), "\t a \t");  // blanks only
  EXPECT_EQ(UpperCase("abz\x82{"), "ABZ\x82{");  // a to z only
}

TEST(ConvertTest, TextComparisonOnCodes) {
  EXPECT_LT(CompareText("", "A"), 0);
  EXPECT_LT(CompareText("AB", "ABC"), 0);
  // Holds only if characters compare as unsigned; as a signed char this one would be negative and
  // sort first.
  EXPECT_GT(CompareText("\x82", "z"), 0);  // codes above 127 sort after ASCII
  EXPECT_EQ(CompareText("same", "same"), 0);
}

}  // namespace
}  // namespace sw
