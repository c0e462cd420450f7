// What the selection screens chose: the card type, manufacturer and year,
// and the data file that belongs to them.
#pragma once

#include <string>

namespace sw {

// One-character markers returned by pick lists and the selection.
inline constexpr char kReportMarker = static_cast<char>(254);
inline constexpr char kKeepMarker = static_cast<char>(240);
inline constexpr char kBackMarker = static_cast<char>(251);

struct Selection {
  std::string cardType;      // the card-type name
  std::string cardTypeCode;  // its four-character code
  std::string manufacturer;  // in capitals; empty for a mixed file, or kReportMarker
  std::string year;          // "1992".."1950", "<RARE>" or "SETs"
  std::string fileName;      // the data file, such as "TOPPBASE.D92"
  bool isSetFile = false;

  bool IsMixed() const { return manufacturer.empty(); }
  bool IsReportRequest() const { return manufacturer.size() == 1 && manufacturer[0] == kReportMarker; }
};

}  // namespace sw
