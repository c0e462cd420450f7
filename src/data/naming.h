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

// The checklist of a card or rare-cards file: the same base name, the
// extension ".C" followed by the year's two digits or "RR" (TOPSBSBL.D87
// gives TOPSBSBL.C87), in capitals; "" for a name that is no card file's.
// No other file of a collection is named so.
std::string ChecklistFileName(std::string_view cardFile);
// The card file a checklist's name belongs to; "" for any other name.
std::string CardFileOfChecklist(std::string_view checklistFile);
// Every checklist of a collection matches this.
inline constexpr std::string_view kChecklistPattern = "????????.C??";

}  // namespace sw
