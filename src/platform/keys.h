// The keys as the console hands them over: one character, or character 0
// and a scan code (console.h names the scan codes). Every screen names its
// keys from here.
#pragma once

#include <string>

#include "console/console.h"

namespace sw::key {

inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
inline constexpr char kEnter = 13;
inline constexpr char kEscapeCode = 27;
inline const std::string kEscape(1, kEscapeCode);

// ALT with a letter, as an extended key.
inline std::string Alt(char letter) { return ExtendedKey(AltScanCode(letter)); }

}  // namespace sw::key
