// The naming of every data file: a manufacturer code and a card-type code
// make the base name (eight characters), the year, the rare cards or the
// sets the extension: TOPSBSBL.D92, MIXDBSBL.DRR, TOPSBSBL.SET. The
// selection, Change FILE, the reports and the commands all compose and
// read names here.
#pragma once

#include <optional>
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

// The manufacturer code of the Mixed files, which hold cards of any maker.
inline constexpr std::string_view kMixedCode = "MIXD";

enum class DataKind { kYear, kRare, kSets };

// The eight characters before the dot: manufacturer code, card-type code.
std::string DataBaseName(std::string_view manufacturerCode, std::string_view typeCode);
// A data file's name: ".D" and the two year digits ("92"), ".DRR" for the
// rare cards, ".SET" for the sets.
std::string DataFileNameOf(std::string_view baseName, DataKind kind, std::string_view yearDigits = {});
// The same file of another manufacturer: the code put before the last
// eight characters (the card-type code and the extension).
std::string WithManufacturerCode(std::string_view fileName, std::string_view manufacturerCode);
// The same card file of another year: "RR" or two year digits in place of
// the last two characters.
std::string WithYearCode(std::string_view fileName, std::string_view yearCode);
// The pattern of a card type's year and rare-cards files: "????BSBL.D??".
std::string CardFilesPattern(std::string_view typeCode);
// Patterns of every card file and every set file.
inline constexpr const char* kAnyCardFile = "????????.D??";
inline constexpr const char* kAnySetFile = "????????.SET";

// What a data file's name says (TOPSBSBL.D92: TOPS, BSBL, 1992;
// MIXDBSBL.DRR: the Mixed rare cards).
struct DataFileName {
  std::string name;  // as the directory lists it
  std::string manufacturerCode;
  std::string typeCode;
  DataKind kind = DataKind::kYear;
  std::string yearCode;  // "92", "RR"; empty for a set file
  int year = 0;          // the full year of a year file: .D50-.D99 1950-1999, .D00-.D49 2000-2049

  bool IsMixed() const { return manufacturerCode == kMixedCode; }
  // The year as a table writes it: "1992", "2005", "RARE", or "" for a set file.
  std::string YearColumn() const;
};

// The parts of a name of the form ????????.D?? or ????????.SET (any case);
// nullopt for any other name.
std::optional<DataFileName> ParseDataFileName(std::string_view name);
// The parts of a name by their places alone, in capitals, for names a
// pattern already picked (????BSBL.D??): the manufacturer code (the first
// four characters), the card-type code (the next four) and the year code
// (the last two: "92", "RR"); "" for a name too short to have it.
std::string ManufacturerCodeOf(std::string_view name);
std::string TypeCodeOf(std::string_view name);
std::string YearCodeOf(std::string_view name);
// Whether a name (any case) is a Mixed file's, or a set file's.
bool IsMixedFileName(std::string_view name);
bool IsSetFileName(std::string_view name);

// The name of the data file for a card type, a manufacturer (empty for
// Mixed) and a year column ("1992", "RARE"; "" for the set file); "" when
// either name gives no code.
std::string DataFileOf(std::string_view cardType, std::string_view manufacturer,
                       std::string_view yearColumn);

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
