#include "platform/keys.h"

namespace sw {

namespace {

// Scan codes of the letter keys, A to Z.
constexpr char kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                  49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

}  // namespace

char AltScanCode(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return 0;
  return kLetterScan[letter - 'A'];
}

char AltLetter(char scanCode) {
  for (int i = 0; i < 26; ++i)
    if (kLetterScan[i] == scanCode) return static_cast<char>('A' + i);
  return 0;
}

}  // namespace sw
