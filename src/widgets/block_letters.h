// The block letters of STACKWISE and the lines built from them: the logo
// across the top of the title screen, the star pattern of its marquee and the
// banner of row 25. The user-definables set screen shows the same letters.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace sw {

inline constexpr int kLetterCount = 9;
inline constexpr int kLetterWidth = 8;
inline constexpr int kLetterRows = 6;
inline constexpr int kLogoLines = 6;
inline constexpr int kLogoWidth = 73;
inline constexpr int kLogoRow = 2;     // row of logo line 1
inline constexpr int kLogoColumn = 4;  // column every logo line starts at
inline constexpr int kStarPatternLength = 92;

// One letter: six rows of exactly 8 code-page-437 characters, single- and
// double-line box drawing and blanks. Letters 2 to 8 leave their sixth row blank.
using LetterDrawing = std::array<std::string, kLetterRows>;

// Letters 1 to 9 at indexes 0 to 8: S T A C K W I S E.
const std::array<LetterDrawing, kLetterCount>& BlockLetters();
// Letter k (1 to 9).
inline const LetterDrawing& BlockLetter(int k) { return BlockLetters()[k - 1]; }

// The column where letter k (1 to 9) stands in the logo.
constexpr int LetterColumn(int k) { return 5 + 8 * (k - 1); }

// Logo line n (1 to 6), 73 characters: a blank and row n of the nine letters;
// line 6 underlines letters 2 to 8 with characters 223 between the two tall letters.
const std::string& LogoLine(int n);

// "*" followed by four blanks, repeated to 92 characters.
const std::string& StarPattern();

// The one-line banner naming the program, shorter than the 80 columns.
std::string_view Banner();

}  // namespace sw
