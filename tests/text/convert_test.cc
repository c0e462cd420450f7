#include "text/convert.h"

#include <gtest/gtest.h>

namespace sw {
namespace {

TEST(ConvertTest, NumbersAsText) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {7, " 7"}, {-7, "-7"}, {0, " 0"}, {0.5, " .5"}, {-0.25, "-.25"},
      {12.5, " 12.5"}, {1234.56, " 1234.56"}, {99999.99, " 99999.99"}, {100, " 100"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
  EXPECT_EQ(BareNumber(7), " 7 ");
  EXPECT_EQ(BareNumber(-52), "-52 ");
}

TEST(ConvertTest, TextToNumber) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"  42", 42}, {"-3.5x", -3.5}, {"1.2.3", 1.2}, {"abc", 0}, {"", 0}, {"+7", 7}, {" .25", 0.25},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(TextNumber(c.text), c.value) << c.text;
}

TEST(ConvertTest, Pictures) {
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
}

// Code page 437: a small letter gets the capital the code page has; letters
// without one, capitals, signs and the markers stay.
TEST(ConvertTest, CapitalsOfCodePage437) {
  struct Case {
    unsigned char small, capital;
  } cases[] = {
      {'a', 'A'},   {'z', 'Z'},   {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F},
      {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}, {0xE5, 0xE4}, {0xED, 0xE8},
      // no capital in the code page: â à ê ë è ï î ì ô ò û ù ÿ á í ó ú ß π
      {0x83, 0x83}, {0x85, 0x85}, {0x88, 0x88}, {0x89, 0x89}, {0x8A, 0x8A}, {0x8B, 0x8B},
      {0x8C, 0x8C}, {0x8D, 0x8D}, {0x93, 0x93}, {0x95, 0x95}, {0x96, 0x96}, {0x97, 0x97},
      {0x98, 0x98}, {0xA0, 0xA0}, {0xA1, 0xA1}, {0xA2, 0xA2}, {0xA3, 0xA3}, {0xE1, 0xE1},
      {0xE3, 0xE3},
      // capitals, signs, the markers
      {'A', 'A'},   {0xA5, 0xA5}, {0x9A, 0x9A}, {'{', '{'},   {'@', '@'},   {0xF0, 0xF0},
      {0xFB, 0xFB}, {0xFE, 0xFE}, {0x00, 0x00},
  };
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<unsigned char>(UpperCase(static_cast<char>(c.small))), c.capital)
        << static_cast<int>(c.small);
  EXPECT_EQ(UpperCase("pe\xA4""a ab\x82{"), "PE\xA5""A AB\x90{");
  for (int code = 0; code < 256; ++code) {
    char once = UpperCase(static_cast<char>(code));
    EXPECT_EQ(UpperCase(once), once) << code;  // a capital stays a capital
  }
}

TEST(ConvertTest, TextComparisonOnCodes) {
  EXPECT_LT(CompareText("", "A"), 0);
  EXPECT_LT(CompareText("AB", "ABC"), 0);
  EXPECT_GT(CompareText("\x82", "z"), 0);  // codes above 127 sort after ASCII
  EXPECT_EQ(CompareText("same", "same"), 0);
}

}  // namespace
}  // namespace sw
