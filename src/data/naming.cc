/*
 * Composes and takes apart the fixed-width names of data files: four characters of manufacturer,
 * four of card type, a dot and three of extension. DataFileOf runs the whole way from plain words
 * to a name through the two code functions, DataBaseName and DataFileNameOf, while
 * ParseDataFileName goes back from a name to its parts. An empty string, or nullopt from
 * ParseDataFileName, means that no code or name could be made. The functions keep no state and
 * work on the text alone, without looking at a disk.
 */
#include "data/naming.h"

#include "text/convert.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

namespace sw {

std::string KeepChars(std::string_view text, std::string_view alphabet) {
  std::string kept;
  for (char c : text) {
    // Both alphabets in the header hold capitals and no small letters, so the character is raised
    // before the lookup; otherwise small letters would be dropped.
    char upper = UpperCase(c);
    if (alphabet.find(upper) != std::string_view::npos) kept += upper;
  }
  return kept;
}

std::string CardTypeCode(std::string_view cardType) {
  std::string kept = KeepChars(cardType, kTypeLetters);
  // BASEBALL keeps BSBLL, of which the first four give BSBL.
  return kept.size() < 4 ? std::string() : kept.substr(0, 4);
}

std::string ManufacturerCode(std::string_view manufacturer) {
  std::string kept = KeepChars(manufacturer, kNameLetters);
  // TOPPS gives TO and PS. With exactly four characters the two halves meet without overlapping,
  // so the code is the whole text.
  return kept.size() < 4 ? std::string() : kept.substr(0, 2) + kept.substr(kept.size() - 2);
}

std::string DataBaseName(std::string_view manufacturerCode, std::string_view typeCode) {
  return std::string(manufacturerCode) + std::string(typeCode);
}

std::string DataFileNameOf(std::string_view baseName, DataKind kind, std::string_view yearDigits) {
  std::string name(baseName);
  switch (kind) {
    case DataKind::kSets: return name + ".SET";
    case DataKind::kRare: return name + ".DRR";
    // A year file leaves the switch for the shared return below, the one place where yearDigits is
    // used.
    case DataKind::kYear: break;
  }
  return name + ".D" + std::string(yearDigits);
}

std::string WithManufacturerCode(std::string_view fileName, std::string_view manufacturerCode) {
  // In TOPSBSBL.D92 the last eight characters are BSBL.D92. A name of eight or fewer is kept whole
  // behind the new code.
  std::string_view ending = fileName.size() > 8 ? fileName.substr(fileName.size() - 8) : fileName;
  return std::string(manufacturerCode) + std::string(ending);
}

std::string WithYearCode(std::string_view fileName, std::string_view yearCode) {
  // The size is unsigned, so subtracting 2 from a shorter name would wrap round; such a name keeps
  // nothing and the result is the year code alone.
  std::string_view kept = fileName.substr(0, fileName.size() < 2 ? 0 : fileName.size() - 2);
  return std::string(kept) + std::string(yearCode);
}

std::string CardFilesPattern(std::string_view typeCode) {
  return "????" + std::string(typeCode) + ".D??";
}

std::string DataFileName::YearColumn() const {
  if (kind == DataKind::kSets) return {};
  if (kind == DataKind::kRare) return "RARE";
  return std::to_string(year);
}

std::optional<DataFileName> ParseDataFileName(std::string_view name) {
  std::string upper = UpperCase(name);
  // Eight characters, a dot and three more make twelve. This check keeps every substr and index
  // below within the text.
  if (upper.size() != 12 || upper[8] != '.') return std::nullopt;
  DataFileName parsed;
  // The name keeps the caller's letter case, while the codes taken from it are in capitals.
  parsed.name = std::string(name);
  parsed.manufacturerCode = upper.substr(0, 4);
  parsed.typeCode = upper.substr(4, 4);
  std::string extension = upper.substr(9);
  if (extension == "SET") {
    parsed.kind = DataKind::kSets;
  } else if (extension[0] == 'D') {
    parsed.yearCode = extension.substr(1);
    if (parsed.yearCode == "RR") {
      parsed.kind = DataKind::kRare;
    } else if (IsDigit(parsed.yearCode[0]) && IsDigit(parsed.yearCode[1])) {
      parsed.kind = DataKind::kYear;
      int twoDigits = (parsed.yearCode[0] - '0') * 10 + (parsed.yearCode[1] - '0');
      // The century turns at 50: D50 is 1950, D99 is 1999, D00 is 2000 and D49 is 2049.
      parsed.year = twoDigits >= 50 ? 1900 + twoDigits : 2000 + twoDigits;
    } else {
      return std::nullopt;
    }
  } else {
    return std::nullopt;
  }
  return parsed;
}

std::string ManufacturerCodeOf(std::string_view name) {
  return name.size() < 4 ? std::string() : UpperCase(name.substr(0, 4));
}

std::string TypeCodeOf(std::string_view name) {
  return name.size() < 8 ? std::string() : UpperCase(name.substr(4, 4));
}

std::string YearCodeOf(std::string_view name) {
  return name.size() < 2 ? std::string() : UpperCase(name.substr(name.size() - 2));
}

bool IsMixedFileName(std::string_view name) { return ManufacturerCodeOf(name) == kMixedCode; }

bool IsSetFileName(std::string_view name) {
  return name.size() >= 4 && UpperCase(name.substr(name.size() - 4)) == ".SET";
}

std::string DataFileOf(std::string_view cardType, std::string_view manufacturer,
                       std::string_view yearColumn) {
  std::string type = CardTypeCode(UpperCase(TrimRight(cardType)));
  // An empty manufacturer has to be caught before ManufacturerCode, which would return "" for it.
  // After this line an empty maker means a name with too few usable characters.
  std::string maker = manufacturer.empty() ? std::string(kMixedCode) : ManufacturerCode(UpperCase(manufacturer));
  if (type.empty() || maker.empty()) return {};
  const std::string base = DataBaseName(maker, type);
  if (yearColumn.empty()) return DataFileNameOf(base, DataKind::kSets);
  if (yearColumn == "RARE") return DataFileNameOf(base, DataKind::kRare);
  return DataFileNameOf(base, DataKind::kYear, yearColumn.substr(yearColumn.size() - 2));
}

namespace {

// The name in capitals when it is BASENAME.XYY, X the given letter and YY
// two digits or RR; "" otherwise.
std::string YearFileName(std::string_view name, char letter) {
  std::string upper = UpperCase(name);
  if (upper.size() != 12 || upper[8] != '.' || upper[9] != letter) return {};
  // KeepChars drops whatever is no letter or digit, so eight characters remain only if all eight
  // were usable. ParseDataFileName does not test the base name this way.
  if (KeepChars(upper.substr(0, 8), kNameLetters).size() != 8) return {};
  std::string year = upper.substr(10);
  bool digits = year[0] >= '0' && year[0] <= '9' && year[1] >= '0' && year[1] <= '9';
  return digits || year == "RR" ? upper : std::string();
}

}  // namespace

std::string ChecklistFileName(std::string_view cardFile) {
  std::string name = YearFileName(cardFile, 'D');
  // Index 9 is the letter just after the dot. The name is empty when YearFileName refused it, and
  // then has no such character to change.
  if (!name.empty()) name[9] = 'C';
  return name;
}

std::string CardFileOfChecklist(std::string_view checklistFile) {
  std::string name = YearFileName(checklistFile, 'C');
  if (!name.empty()) name[9] = 'D';
  return name;
}

}  // namespace sw
