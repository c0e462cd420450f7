#include "data/naming.h"

#include "text/convert.h"

namespace sw {

std::string KeepChars(std::string_view text, std::string_view alphabet) {
  std::string kept;
  for (char c : text) {
    char upper = UpperCase(c);
    if (alphabet.find(upper) != std::string_view::npos) kept += upper;
  }
  return kept;
}

std::string CardTypeCode(std::string_view cardType) {
  std::string kept = KeepChars(cardType, kTypeLetters);
  return kept.size() < 4 ? std::string() : kept.substr(0, 4);
}

std::string ManufacturerCode(std::string_view manufacturer) {
  std::string kept = KeepChars(manufacturer, kNameLetters);
  return kept.size() < 4 ? std::string() : kept.substr(0, 2) + kept.substr(kept.size() - 2);
}

}  // namespace sw
