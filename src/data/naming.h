// The naming of every data file: a manufacturer code and a card-type code
// make the base name, the year, the rare cards or the sets the extension.
#pragma once

#include <string>
#include <string_view>

namespace sw {

// The capitals without A, E and U, then the digits.
inline constexpr std::string_view kTypeLetters = "BCDFGHIJKLMNOPQRSTVWXYZ1234567890";
// All capitals and the digits.
inline constexpr std::string_view kNameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";

// The text in capitals with every character not in the alphabet dropped.
std::string KeepChars(std::string_view text, std::string_view alphabet);
// The four-character code of a card type, or "" when it has fewer than four
// usable characters (BASEBALL gives BSBL).
std::string CardTypeCode(std::string_view cardType);
// The four-character code of a manufacturer: the first two and the last two
// of its letters and digits (TOPPS gives TOPS); "" when there are fewer than four.
std::string ManufacturerCode(std::string_view manufacturer);

}  // namespace sw
