#include "text/convert.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace sw {

namespace {

// Below this every whole number is held exactly and prints in at most 15
// digits, so integer formatting gives the same digits as printf.
constexpr double kExactWhole = 1e15;

// The digits of a whole number.
std::string WholeDigits(uint64_t n) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  return std::string(digits, end);
}

}  // namespace

std::string NumberText(double value) {
  std::string text = value < 0 ? "-" : " ";
  double magnitude = std::fabs(value);
  // Counts and record numbers are whole: no printf for them (a report
  // shows its count once a card).
  if (magnitude < kExactWhole && magnitude == std::floor(magnitude))
    return magnitude == 0 ? " 0" : text + WholeDigits(static_cast<uint64_t>(magnitude));
  char digits[64];
  // Fifteen significant digits, the way a double is shown to a person.
  std::snprintf(digits, sizeof digits, "%.15g", magnitude);
  std::string d = digits;
  if (d.find_first_of("eE") != std::string::npos) {
    // Spell out in plain digits instead of exponent form.
    std::snprintf(digits, sizeof digits, "%.6f", magnitude);
    d = digits;
  }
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

namespace {

// The digits of a whole number of hundredths (or of the last decimal place)
// with the point put in, "-" in front when negative, written backwards from
// `end`; returns where the text begins.
char* PlaceDigits(char* end, uint64_t units, int decimals, bool negative) {
  char* at = end;
  for (int d = 0; d < decimals; ++d, units /= 10) *--at = static_cast<char>('0' + units % 10);
  if (decimals > 0) *--at = '.';
  do {
    *--at = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units > 0);
  if (negative) *--at = '-';
  return at;
}

}  // namespace

void AppendPicture(std::string& out, double value, std::string_view picture) {
  value = Countable(value);
  size_t point = picture.find('.');
  int decimals = point == std::string_view::npos ? 0 : static_cast<int>(picture.size() - point - 1);
  size_t width = picture.size();
  // Round half away from zero on the decimals shown; the small nudge keeps
  // amounts like 2.675 (stored a hair below) from rounding down.
  static constexpr double kPowersOfTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  double scale = decimals < 9 ? kPowersOfTen[decimals] : std::pow(10.0, decimals);
  double rounded = std::fabs(value) * scale + 0.5 + 1e-7;
  std::string_view text;
  char digits[400];
  if (rounded < kExactWhole && decimals <= 15) {
    // The rounded amount is a whole number of the last decimal place: its
    // digits with the point put in are what printf would give, at a
    // fraction of the cost (a report line has four pictures). The cast
    // is the floor, the amount being positive.
    uint64_t units = static_cast<uint64_t>(rounded);
    char* end = digits + sizeof digits;
    char* begin = PlaceDigits(end, units, decimals, value < 0 && units > 0);
    text = std::string_view(begin, static_cast<size_t>(end - begin));
  } else {
    double scaled = std::floor(rounded);
    bool negative = value < 0 && scaled > 0;
    digits[0] = '-';
    int length = std::snprintf(digits + 1, sizeof digits - 1, "%.*f", decimals, scaled / scale);
    text = std::string_view(negative ? digits : digits + 1,
                            static_cast<size_t>(length) + (negative ? 1 : 0));
  }
  if (text.size() > width) out += '%';
  else out.append(width - text.size(), ' ');
  out.append(text);
}

std::string Picture(double value, std::string_view picture) {
  std::string text;
  AppendPicture(text, value, picture);
  return text;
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

std::string Trim(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  size_t start = 0;
  while (start < end && text[start] == ' ') ++start;
  return std::string(text.substr(start, end - start));
}

namespace {

// Changed from the DOS program, which capitalised a to z only: a name typed
// "peña" must be found by a search for "PEÑA", so the code-page-437 small
// letters that have a capital in the code page get it too.
constexpr std::array<unsigned char, 256> MakeCapitals() {
  std::array<unsigned char, 256> capitals{};
  for (size_t code = 0; code < capitals.size(); ++code)
    capitals[code] = static_cast<unsigned char>(code);
  for (size_t code = 'a'; code <= 'z'; ++code)
    capitals[code] = static_cast<unsigned char>(code - 'a' + 'A');
  constexpr std::pair<unsigned char, unsigned char> kAccented[] = {
      {0x81, 0x9A},  // ü Ü
      {0x82, 0x90},  // é É
      {0x84, 0x8E},  // ä Ä
      {0x86, 0x8F},  // å Å
      {0x87, 0x80},  // ç Ç
      {0x91, 0x92},  // æ Æ
      {0x94, 0x99},  // ö Ö
      {0xA4, 0xA5},  // ñ Ñ
      {0xE5, 0xE4},  // σ Σ
      {0xED, 0xE8},  // φ Φ
  };
  for (auto [small, capital] : kAccented) capitals[small] = capital;
  return capitals;
}

constexpr std::array<unsigned char, 256> kCapitals = MakeCapitals();

}  // namespace

char UpperCase(char c) { return static_cast<char>(kCapitals[static_cast<unsigned char>(c)]); }

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperCase(c);
  return upper;
}

int CompareText(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::string MoneyText(double amount) {
  std::string text = Picture(amount, "#####.##");
  return text.front() == '%' ? "-----.--" : text;
}

namespace {

constexpr size_t kLongestQuotedValue = 64;  // bytes of a value a message shows

void AppendEscapedByte(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (c) {
    case 0x1B: out += "\\e"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    default: break;
  }
  out += "\\x";
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

// The length of the well-formed UTF-8 sequence at `at`, or 0.
size_t SequenceLength(std::string_view text, size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
  if (length == 2 && lead < 0xC2) return 0;  // an overlong form
  return length;
}

}  // namespace

std::string EscapedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++at;
      continue;
    }
    const size_t length = c < 0x80 ? 0 : SequenceLength(text, at);
    if (length == 0) {
      AppendEscapedByte(out, c);
      ++at;
      continue;
    }
    if (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
      static constexpr char kHex[] = "0123456789abcdef";
      const unsigned char control = static_cast<unsigned char>(text[at + 1]);
      out += "\\u00";
      out += kHex[control >> 4];
      out += kHex[control & 15];
    } else {
      out.append(text.substr(at, length));
    }
    at += length;
  }
  return out;
}

std::string QuotedValue(std::string_view text) {
  if (text.size() <= kLongestQuotedValue) return "'" + EscapedText(text) + "'";
  size_t cut = kLongestQuotedValue;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
  return "'" + EscapedText(text.substr(0, cut)) + "...' (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace sw
