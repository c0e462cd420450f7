/*
 * Turns numbers into display text and back, and cuts, pads, trims, capitalizes and compares byte
 * strings. NumberText gives text of free width, which BareNumber extends by a blank, while Picture
 * fits a value to a fixed field. The functions share no state, and only ASCII letters change case.
 */
#include "console/convert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sw {

std::string NumberText(double value) {
  std::string text = value < 0 ? "-" : " ";
  double magnitude = std::fabs(value);
  char digits[64];
  // Fifteen significant digits, the way a double is shown to a person.
  std::snprintf(digits, sizeof digits, "%.15g", magnitude);
  std::string d = digits;
  if (d.find_first_of("eE") != std::string::npos) {
    // Spell out in plain digits instead of exponent form.
    std::snprintf(digits, sizeof digits, "%.6f", magnitude);
    d = digits;
  }
  // Only a text with a point loses trailing zeros, so 100 stays whole; 0.00001 arrives here as
  // 0.000010 and leaves as 0.00001.
  if (d.find('.') != std::string::npos) {
    while (!d.empty() && d.back() == '0') d.pop_back();
    if (!d.empty() && d.back() == '.') d.pop_back();
  }
  if (d.size() > 1 && d[0] == '0' && d[1] == '.') d.erase(0, 1);
  if (d.empty()) d = "0";
  if (d == "0") text = " ";
  return text + d;
}

std::string BareNumber(double value) { return NumberText(value) + " "; }

// Reads the leading number and ignores the rest: "1.2.3" gives 1.2, "1e5" gives 1, and text
// without digits gives 0.
double TextNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string number;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
  bool point = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      number += c;
    } else if (c == '.' && !point) {
      point = true;
      number += c;
    } else {
      break;
    }
  }
  return std::strtod(number.c_str(), nullptr);
}

std::string Picture(double value, std::string_view picture) {
  size_t point = picture.find('.');
  int decimals = point == std::string_view::npos ? 0 : static_cast<int>(picture.size() - point - 1);
  size_t width = picture.size();
  // Round half away from zero on the decimals shown; the small nudge keeps
  // amounts like 2.675 (stored a hair below) from rounding down.
  double scale = std::pow(10.0, decimals);
  // For 2.675 with two decimals, 267.5 plus the half and the nudge floors to 268, shown as 2.68.
  double scaled = std::floor(std::fabs(value) * scale + 0.5 + 1e-7);
  bool negative = value < 0 && scaled > 0;
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.*f", decimals, scaled / scale);
  std::string text = digits;
  if (negative) text = "-" + text;
  // A value too wide for the picture is shown whole behind a percent sign: 1234.5 in "##.##" gives
  // "%1234.50".
  if (text.size() > width) return "%" + text;
  return std::string(width - text.size(), ' ') + text;
}

std::string FixedText(std::string_view text, size_t width) {
  std::string fixed(text.substr(0, width));
  fixed.resize(width, ' ');
  return fixed;
}

std::string TrimRight(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return std::string(text.substr(0, end));
}

std::string TrimLeft(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  return std::string(text.substr(start));
}

std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperCase(c);
  return upper;
}

int CompareText(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    // Unsigned bytes put code-page-437 letters above 127 after ASCII; signed ones would sort
    // first.
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace sw
