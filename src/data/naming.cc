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

namespace {

// The name in capitals when it is BASENAME.XYY, X the given letter and YY
// two digits or RR; "" otherwise.
std::string YearFileName(std::string_view name, char letter) {
  std::string upper = UpperCase(name);
  if (upper.size() != 12 || upper[8] != '.' || upper[9] != letter) return {};
  if (KeepChars(upper.substr(0, 8), kNameLetters).size() != 8) return {};
  std::string year = upper.substr(10);
  bool digits = year[0] >= '0' && year[0] <= '9' && year[1] >= '0' && year[1] <= '9';
  return digits || year == "RR" ? upper : std::string();
}

}  // namespace

std::string ChecklistFileName(std::string_view cardFile) {
  std::string name = YearFileName(cardFile, 'D');
  if (!name.empty()) name[9] = 'C';
  return name;
}

std::string CardFileOfChecklist(std::string_view checklistFile) {
  std::string name = YearFileName(checklistFile, 'C');
  if (!name.empty()) name[9] = 'D';
  return name;
}

}  // namespace sw
