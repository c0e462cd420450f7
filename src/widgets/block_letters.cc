/*
 * Turns the letter pictures, written in UTF-8, into code page 437 strings and joins them into the
 * logo lines. Each table is built on the first call that needs it and then kept for the rest of
 * the program, so callers may hold the returned references. LogoLine gets its letters through
 * BlockLetters, which makes the order of first use unimportant.
 */
#include "widgets/block_letters.h"

#include <cstdint>
#include <vector>

#include "text/cp437.h"

namespace sw {

namespace {

// The letters as they look, one picture row per letter row. Top and left
// edges are single lines, bottom and right edges double, so the letters
// stand out like raised blocks.
constexpr const char* kPictures[kLetterCount][kLetterRows] = {
    {"┌──────╖",
     "│ ╔════╝",
     "│ ╙────╖",
     "╘════╕ ║",
     "┌────┘ ║",
     "╘══════╝"},
    {" ┌─────╖",
     " ╘═╕ ╔═╝",
     "   │ ║  ",
     "   │ ║  ",
     "   ╘═╝  ",
     "        "},
    {" ┌─────╖",
     " │ ╔═╕ ║",
     " │ ╙─┘ ║",
     " │ ╔═╕ ║",
     " ╘═╝ ╘═╝",
     "        "},
    {" ┌─────╖",
     " │ ╔═══╝",
     " │ ║    ",
     " │ ╙───╖",
     " ╘═════╝",
     "        "},
    {" ┌─╖ ┌─╖",
     " │ ╙─┘╔╝",
     " │ ╔═╕╚╗",
     " │ ║ │ ║",
     " ╘═╝ ╘═╝",
     "        "},
    {" ┌╖ ╥ ┌╖",
     " │║ ║ │║",
     " │║ ║ │║",
     " │╙─╨─┘║",
     " ╘═════╝",
     "        "},
    {" ┌─────╖",
     " ╘═╕ ╔═╝",
     "   │ ║  ",
     " ┌─┘ ╙─╖",
     " ╘═════╝",
     "        "},
    {" ┌─────╖",
     " │ ╔═══╝",
     " ╘═╝ ┌─╖",
     " ┌───┘ ║",
     " ╘═════╝",
     "        "},
    {" ┌─────╖",
     " │ ╔═══╝",
     " │ ╙─╖  ",
     " │ ╔═╝  ",
     " │ ╙───╖",
     " ╘═════╝"},
};

constexpr char kUnderline = static_cast<char>(223);

// The code points of a UTF-8 text.
std::vector<char32_t> CodePoints(std::string_view text) {
  // The lead byte gives the length, and 0x7F >> length masks off its length bits. "┌" is E2 94 8C:
  // E2 & 0x0F is 2, and six bits from each following byte make 0x250C. A sequence cut off at the
  // end of the text yields what was read, without reading past it.
  std::vector<char32_t> points;
  for (size_t i = 0; i < text.size();) {
    auto byte = static_cast<uint8_t>(text[i]);
    int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? byte : byte & (0x7F >> length);
    for (int k = 1; k < length && i + k < text.size(); ++k)
      point = (point << 6) | (static_cast<uint8_t>(text[i + k]) & 0x3F);
    points.push_back(point);
    i += static_cast<size_t>(length);
  }
  return points;
}

// A picture row in code page 437; a glyph the code page lacks becomes "?".
std::string Cp437Row(std::string_view picture) {
  std::string row;
  for (char32_t point : CodePoints(picture)) {
    // One character comes out for each code point, even an unknown one, so a picture row keeps its
    // width of 8.
    int code = TypedCp437(point);
    row += code < 0 ? '?' : static_cast<char>(code);
  }
  return row;
}

std::array<LetterDrawing, kLetterCount> ConvertPictures() {
  std::array<LetterDrawing, kLetterCount> letters;
  for (int k = 0; k < kLetterCount; ++k) {
    for (int r = 0; r < kLetterRows; ++r) letters[k][r] = Cp437Row(kPictures[k][r]);
  }
  return letters;
}

std::array<std::string, kLogoLines> BuildLogoLines() {
  const auto& letters = BlockLetters();
  std::array<std::string, kLogoLines> lines;
  // The underline row is left out of this loop. The other rows are a blank and nine letters of 8
  // characters, 73 in all.
  for (int r = 0; r < kLogoLines - 1; ++r) {
    lines[r] = " ";
    for (const LetterDrawing& letter : letters) lines[r] += letter[r];
  }
  const int last = kLetterRows - 1;
  // Only the first and last letters reach down to this row. 1 + 8 + 1 + 54 + 1 + 8 again gives 73
  // characters, level with the rows above.
  lines[last] = " " + letters[0][last] + " " + std::string(54, kUnderline) + " " +
                letters[kLetterCount - 1][last];
  return lines;
}

std::string BuildStarPattern() {
  std::string stars;
  while (static_cast<int>(stars.size()) < kStarPatternLength) stars += "*    ";
  // Nineteen groups of five make 95 characters; the cut to 92 ends the pattern with "* ".
  stars.resize(kStarPatternLength);
  return stars;
}

}  // namespace

const std::array<LetterDrawing, kLetterCount>& BlockLetters() {
  static const std::array<LetterDrawing, kLetterCount> letters = ConvertPictures();
  return letters;
}

const std::string& LogoLine(int n) {
  static const std::array<std::string, kLogoLines> lines = BuildLogoLines();
  // Lines count from 1 and n is not checked, so it must lie between 1 and kLogoLines.
  return lines[n - 1];
}

const std::string& StarPattern() {
  static const std::string stars = BuildStarPattern();
  return stars;
}

std::string_view Banner() {
  return "  STACKWISE \xfe The inventory of your sports trading cards and their value";
}

}  // namespace sw
