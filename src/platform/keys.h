// The keys as the console hands them over: one character, or character 0
// and a scan code. Every screen names its keys from here.
#pragma once

#include <string>

namespace sw {

// Extended keys arrive as character 0 followed by one of these scan codes.
namespace scan {
inline constexpr char F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
                      F9 = 67, F10 = 68;
inline constexpr char Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                      PgDn = 81, Ins = 82, Del = 83;
}  // namespace scan

// Scan code of ALT with a letter (A..Z, either case); 0 for other characters.
char AltScanCode(char letter);
// The letter of an ALT scan code, or 0.
char AltLetter(char scanCode);
// The two-character text of an extended key.
inline std::string ExtendedKey(char scanCode) { return std::string{'\0', scanCode}; }

}  // namespace sw

namespace sw::key {

inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
inline constexpr char kEnter = 13;
inline constexpr char kEscapeCode = 27;
inline const std::string kEscape(1, kEscapeCode);

// ALT with a letter, as an extended key.
inline std::string Alt(char letter) { return ExtendedKey(AltScanCode(letter)); }

}  // namespace sw::key
