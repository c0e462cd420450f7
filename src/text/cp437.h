// Code page 437, the character set of the screen and of every data file, and
// its Unicode glyphs. Every one of the 256 codes has a printable glyph (the
// control codes 1..31 and 127 show their PC symbols), so showing any byte of
// a file never sends a control character to the terminal.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sw {

// Codes the screens draw by name.
namespace glyph {
inline constexpr char kDiamond = 4;
inline constexpr char kUpArrow = 24;
inline constexpr char kDownArrow = 25;
inline constexpr char kRightArrow = 26;
inline constexpr char kLeftArrow = 27;
inline constexpr char kSquare = static_cast<char>(254);
}  // namespace glyph

// The glyph each code is drawn as; 0 and 255 are blanks.
extern const std::array<wchar_t, 256> kCp437Glyphs;

inline wchar_t Cp437Glyph(uint8_t code) { return kCp437Glyphs[code]; }

// The glyph of one code as UTF-8.
std::string Cp437ToUtf8(uint8_t code);
// A whole code-page-437 text as UTF-8, for another program: the glyphs,
// except that code 255 is the no-break space it is (and reads back as).
std::string Cp437TextToUtf8(std::string_view text);

// A plain-ASCII stand-in for a code, for terminals that cannot show Unicode:
// lines become "-", "|" or "+", shades and blocks "#", letters lose their
// accents where that is obvious, anything else "?".
char Cp437ToAscii(uint8_t code);

// The code a character typed as Unicode enters as, or -1 when it has none.
// Glyphs of the control codes give -1: typing "→" must not act as Ctrl+Z.
int TypedCp437(char32_t codePoint);

// UTF-8 text as code page 437, or nullopt when a character has no code
// there (control characters included) or the text is no valid UTF-8.
std::optional<std::string> Utf8TextToCp437(std::string_view utf8);

}  // namespace sw
