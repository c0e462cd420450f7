// The number texts are built from whole-number digits rather than printf;
// they must give exactly what printf gives, for every amount a card, set or
// report can hold and for the awkward ones around them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "text/convert.h"

namespace sw {
namespace {

// The printf way of each conversion, kept here as the reference.
std::string PrintfPicture(double value, std::string_view picture) {
  size_t point = picture.find('.');
  int decimals = point == std::string_view::npos ? 0 : static_cast<int>(picture.size() - point - 1);
  double scale = std::pow(10.0, decimals);
  // Rounds halves away from zero. The extra 1e-7 makes up for halves that binary cannot hold:
  // 2.675 x 100 comes out just under 267.5, yet still gives 268 and so 2.68.
  double scaled = std::floor(std::fabs(value) * scale + 0.5 + 1e-7);
  // 1e300 printed in full has 301 digits before the point, so a short buffer would cut it off.
  char digits[400];
  std::snprintf(digits, sizeof digits, "%.*f", decimals, scaled / scale);
  std::string text = digits;
  // A value that rounds to nothing gets no minus sign: -0.004 gives scaled 0 and the text 0.00.
  // The sign goes on before the width test because it takes up a place of the picture, so -12.5 in
  // ##.## becomes %-12.50.
  if (value < 0 && scaled > 0) text = "-" + text;
  if (text.size() > picture.size()) return "%" + text;
  return std::string(picture.size() - text.size(), ' ') + text;
}

std::string PrintfNumberText(double value) {
  std::string text = value < 0 ? "-" : " ";
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.15g", std::fabs(value));
  std::string d = digits;
  // From 1e15 up, and for very small values, %.15g switches to an exponent. The value is then
  // printed again in full: 1e15 becomes 1000000000000000.000000 and loses its zeros below.
  if (d.find_first_of("eE") != std::string::npos) {
    std::snprintf(digits, sizeof digits, "%.6f", std::fabs(value));
    d = digits;
  }
  // Zeros are cut only behind a point, otherwise 100 would turn into 1.
  if (d.find('.') != std::string::npos) {
    while (!d.empty() && d.back() == '0') d.pop_back();
    if (!d.empty() && d.back() == '.') d.pop_back();
  }
  if (d.size() > 1 && d[0] == '0' && d[1] == '.') d.erase(0, 1);
  // A tiny negative such as -1e-9 has shrunk to 0 by now and loses its sign here.
  if (d.empty() || d == "0") return " 0";
  return text + d;
}

const char* const kPictures[] = {"#####.##", "####.##", "###.##", "##.##", "#.##",
                                 "#####",    "###",     "##",     "######"};

TEST(NumberDigitsTest, PicturesMatchPrintfOverEveryCentAndRandomAmounts) {
  // Every cent up to 1000.00, then every 997th cent up to 99999.99 and past it.
  for (long cents = 0; cents <= 100000; ++cents) {
    double v = cents / 100.0;
    ASSERT_EQ(Picture(v, "#####.##"), PrintfPicture(v, "#####.##")) << v;
    // The narrow picture brings out both results: -9.99 just fills ##.##, while -10.00 is one
    // character too long and gets the % mark.
    ASSERT_EQ(Picture(-v, "##.##"), PrintfPicture(-v, "##.##")) << -v;
  }
  for (long cents = 100000; cents <= 12000000; cents += 997) {
    double v = cents / 100.0;
    ASSERT_EQ(Picture(v, "#####.##"), PrintfPicture(v, "#####.##")) << v;
  }
  std::mt19937_64 random(20240601);
  std::uniform_real_distribution<double> amount(-200000, 200000);
  for (int i = 0; i < 5000; ++i) {
    double v = amount(random);
    for (const char* picture : kPictures)
      ASSERT_EQ(Picture(v, picture), PrintfPicture(v, picture)) << v << " " << picture;
  }
}

TEST(NumberDigitsTest, PicturesOfEdgeValuesMatchPrintf) {
  // Several of these lie on or beside a rounding edge: 99999.995 rounds up to 100000.00 and
  // outgrows #####.##, while 99999.994999 stays 99999.99. 4503599627370495.5 is just below 2^52,
  // where a double can still hold a half.
  const double values[] = {0.005,
                           0.015,
                           2.675,
                           1.005,
                           0.0049999,
                           99999.995,
                           99999.994999,
                           1e14,
                           9.99e14,
                           1e15,
                           1e16,
                           1e300,
                           -1e300,
                           -0.0,
                           0.5,
                           1.5,
                           2.5,
                           -0.004,
                           -0.005,
                           4503599627370495.5,
                           9007199254740993.0};
  for (double v : values) {
    for (const char* picture : kPictures)
      EXPECT_EQ(Picture(v, picture), PrintfPicture(v, picture)) << v << " " << picture;
  }
  // A value that is not a finite number (a damaged price) shows as 0.
  for (double v : {static_cast<double>(NAN), static_cast<double>(INFINITY), -static_cast<double>(INFINITY)})
    for (const char* picture : kPictures) EXPECT_EQ(Picture(v, picture), Picture(0, picture)) << v;
}

TEST(NumberDigitsTest, NumbersAsTextMatchPrintf) {
  const double values[] = {
      0,     1,    7,    -7,           20,    99999, -52, 123456789, 999999999999999,
      -1e14, 1e15, 1e16, 4294967296.0, 65536, -0.0,  0.5, 12.25,     -3.75};
  for (double v : values) EXPECT_EQ(NumberText(v), PrintfNumberText(v)) << v;
  for (long n = 0; n <= 100000; ++n) ASSERT_EQ(NumberText(n), PrintfNumberText(n)) << n;
}

}  // namespace
}  // namespace sw
