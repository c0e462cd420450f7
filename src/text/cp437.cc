#include "text/cp437.h"

#include <algorithm>

namespace sw {

// clang-format off
const std::array<wchar_t, 256> kCp437Glyphs = {
    L' ',    L'\u263A', L'\u263B', L'\u2665', L'\u2666', L'\u2663', L'\u2660', L'\u2022',
    L'\u25D8', L'\u25CB', L'\u25D9', L'\u2642', L'\u2640', L'\u266A', L'\u266B', L'\u263C',
    L'\u25BA', L'\u25C4', L'\u2195', L'\u203C', L'\u00B6', L'\u00A7', L'\u25AC', L'\u21A8',
    L'\u2191', L'\u2193', L'\u2192', L'\u2190', L'\u221F', L'\u2194', L'\u25B2', L'\u25BC',
    L' ', L'!', L'"', L'#', L'$', L'%', L'&', L'\'', L'(', L')', L'*', L'+', L',', L'-', L'.', L'/',
    L'0', L'1', L'2', L'3', L'4', L'5', L'6', L'7', L'8', L'9', L':', L';', L'<', L'=', L'>', L'?',
    L'@', L'A', L'B', L'C', L'D', L'E', L'F', L'G', L'H', L'I', L'J', L'K', L'L', L'M', L'N', L'O',
    L'P', L'Q', L'R', L'S', L'T', L'U', L'V', L'W', L'X', L'Y', L'Z', L'[', L'\\', L']', L'^', L'_',
    L'`', L'a', L'b', L'c', L'd', L'e', L'f', L'g', L'h', L'i', L'j', L'k', L'l', L'm', L'n', L'o',
    L'p', L'q', L'r', L's', L't', L'u', L'v', L'w', L'x', L'y', L'z', L'{', L'|', L'}', L'~',
    L'\u2302',
    L'\u00C7', L'\u00FC', L'\u00E9', L'\u00E2', L'\u00E4', L'\u00E0', L'\u00E5', L'\u00E7',
    L'\u00EA', L'\u00EB', L'\u00E8', L'\u00EF', L'\u00EE', L'\u00EC', L'\u00C4', L'\u00C5',
    L'\u00C9', L'\u00E6', L'\u00C6', L'\u00F4', L'\u00F6', L'\u00F2', L'\u00FB', L'\u00F9',
    L'\u00FF', L'\u00D6', L'\u00DC', L'\u00A2', L'\u00A3', L'\u00A5', L'\u20A7', L'\u0192',
    L'\u00E1', L'\u00ED', L'\u00F3', L'\u00FA', L'\u00F1', L'\u00D1', L'\u00AA', L'\u00BA',
    L'\u00BF', L'\u2310', L'\u00AC', L'\u00BD', L'\u00BC', L'\u00A1', L'\u00AB', L'\u00BB',
    L'\u2591', L'\u2592', L'\u2593', L'\u2502', L'\u2524', L'\u2561', L'\u2562', L'\u2556',
    L'\u2555', L'\u2563', L'\u2551', L'\u2557', L'\u255D', L'\u255C', L'\u255B', L'\u2510',
    L'\u2514', L'\u2534', L'\u252C', L'\u251C', L'\u2500', L'\u253C', L'\u255E', L'\u255F',
    L'\u255A', L'\u2554', L'\u2569', L'\u2566', L'\u2560', L'\u2550', L'\u256C', L'\u2567',
    L'\u2568', L'\u2564', L'\u2565', L'\u2559', L'\u2558', L'\u2552', L'\u2553', L'\u256B',
    L'\u256A', L'\u2518', L'\u250C', L'\u2588', L'\u2584', L'\u258C', L'\u2590', L'\u2580',
    L'\u03B1', L'\u00DF', L'\u0393', L'\u03C0', L'\u03A3', L'\u03C3', L'\u00B5', L'\u03C4',
    L'\u03A6', L'\u0398', L'\u03A9', L'\u03B4', L'\u221E', L'\u03C6', L'\u03B5', L'\u2229',
    L'\u2261', L'\u00B1', L'\u2265', L'\u2264', L'\u2320', L'\u2321', L'\u00F7', L'\u2248',
    L'\u00B0', L'\u2219', L'\u00B7', L'\u221A', L'\u207F', L'\u00B2', L'\u25A0', L' ',
};
// clang-format on

namespace {

// ASCII stand-ins for the codes below 32 and from 128 on; 127 is a house.
constexpr char kAsciiLow[] = " oo*****#o#????*><|!PS-|^v><L-^v";
// Indexed by code minus 128, sixteen codes to a row: 196, a horizontal line, is index 68, the
// fifth character of the fifth row, '-'.
constexpr char kAsciiHigh[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--?" "?!<>"  // split: no trigraph
    "###|++++++|+++++"
    "++++-++++++++-++"
    "+++++++++++#####"
    "aBGpSsutFTOd8fen"
    "=+><||/~o..vn2# ";
static_assert(sizeof kAsciiLow == 33 && sizeof kAsciiHigh == 129);

// Unicode characters people type for a glyph that looks the same.
struct TypedAlias {
  char32_t codePoint;
  uint8_t code;
};
// Consulted only when the glyph table has no match; the last entry is the one way a typed
// character becomes 255.
constexpr TypedAlias kTypedAliases[] = {
    {U'\u03BC', 230},  // Greek mu for the micro sign
    {U'\u03B2', 225},  // Greek beta for sharp s
    {U'\u2126', 234},  // ohm sign for omega
    {U'\u00A0', 255},  // no-break space
};

// Three bytes are enough because each value passed in, a table glyph or U+00A0, lies below
// 0x10000. U+2502 becomes E2 94 82.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string Cp437ToUtf8(uint8_t code) {
  std::string out;
  AppendUtf8(out, static_cast<char32_t>(kCp437Glyphs[code]));
  return out;
}

std::string Cp437TextToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, a code from 128 on would otherwise be a negative index.
    const auto code = static_cast<uint8_t>(c);
    // The no-break space looks like a blank on the screen, but in text for
    // another program it stays itself, so that it reads back as code 255.
    AppendUtf8(out, code == 255 ? U'\u00A0' : static_cast<char32_t>(Cp437Glyph(code)));
  }
  return out;
}

char Cp437ToAscii(uint8_t code) {
  if (code < 32) return kAsciiLow[code];
  if (code == 127) return '^';
  if (code < 127) return static_cast<char>(code);
  return kAsciiHigh[code - 128];
}

int TypedCp437(char32_t codePoint) {
  if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<int>(codePoint);
  // Starting at 128 keeps the control-code glyphs out, so a typed § (code 21) gives -1. 255 is
  // left out because its glyph is the plain blank, already answered as 32.
  for (int code = 128; code < 255; ++code)
    if (static_cast<char32_t>(kCp437Glyphs[code]) == codePoint) return code;
  for (const TypedAlias& alias : kTypedAliases)
    if (alias.codePoint == codePoint) return alias.code;
  return -1;
}

namespace {

// The code point of the UTF-8 sequence at `at`, advancing past it; -1 for
// bytes that are no well-formed sequence.
long NextCodePoint(std::string_view text, size_t& at) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  // The leading one bits give the length: 110 means 2, 1110 means 3, 11110 means 4. A stray
  // continuation byte gives 0.
  int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (length == 0 || at + static_cast<size_t>(length) > text.size()) return -1;
  // The mask strips the length bits from the lead byte. For C3 A9, C3 & 1F is 3, and shifting in
  // the low six bits of A9 gives E9, the letter é.
  long point = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return -1;
    point = (point << 6) | (byte(at + i) & 0x3F);
  }
  // The position moves before the range check below, so after -1 it may or may not have advanced;
  // the caller must stop there.
  at += static_cast<size_t>(length);
  // The least value that needs each length. C0 80 decodes to 0, below 0x80, and is refused as an
  // overlong form; surrogates are refused too.
  static constexpr long kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < kLeast[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return -1;
  return point;
}

}  // namespace

std::optional<std::string> Utf8TextToCp437(std::string_view utf8) {
  // Printable ASCII is the same in both, and most text is nothing else.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
    return std::string(utf8);
  std::string text;
  // Enough for the whole result, since each code replaces at least one byte.
  text.reserve(utf8.size());
  size_t at = 0;
  while (at < utf8.size()) {
    long point = NextCodePoint(utf8, at);
    if (point < 0) return std::nullopt;
    int code = TypedCp437(static_cast<char32_t>(point));
    if (code < 0) return std::nullopt;
    text += static_cast<char>(code);
  }
  return text;
}

}  // namespace sw
