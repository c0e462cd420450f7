#include "select/selection_screens.h"

#include <algorithm>

#include "app/program.h"
#include "console/convert.h"

namespace sw {

namespace {

// The year text of a card file's extension: ".D92" is 1992, ".DRR" the rare cards.
std::string YearOfExtension(const std::string& name) {
  std::string upper = UpperCase(name);
  if (upper.size() >= 2 && upper.substr(upper.size() - 2) == "RR") return "<RARE>";
  std::string digits = upper.size() >= 2 ? upper.substr(upper.size() - 2) : "92";
  int year = static_cast<int>(TextNumber(digits));
  return std::to_string(year >= 50 ? 1900 + year : 2000 + year);
}

}  // namespace

// Opens the first card file of the directory (by name), or a new mixed
// baseball file of 1992 when there is none.
void SelectDataFile(Program& p) {
  std::vector<std::string> names = p.disk.FindFiles("????????.D??");
  std::sort(names.begin(), names.end());
  Selection& s = p.selection;
  s = Selection{};
  s.fileName = names.empty() ? "MIXDBSBL.D92" : UpperCase(names.front());
  s.cardTypeCode = s.fileName.size() >= 8 ? s.fileName.substr(4, 4) : "BSBL";
  s.cardType = s.cardTypeCode == "BSBL" ? "BASEBALL" : s.cardTypeCode;
  s.manufacturer = s.fileName.rfind("MIXD", 0) == 0 ? "" : s.fileName.substr(0, 4);
  s.year = YearOfExtension(s.fileName);
}

}  // namespace sw
