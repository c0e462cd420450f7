// The card record: 80 bytes of a card file.
#pragma once

#include <array>
#include <cstdint>
#include <string>


namespace sw {

inline constexpr int kCardRecordBytes = 80;
// The cards a file holds at the most under classic limits (the collection's
// limits, CollectionLimits, may allow more).
inline constexpr int kCardCapacity = 50;

// One card. Text fields hold code-page-437 bytes padded with blanks.
struct CardRecord {
  std::string manufacturer = std::string(12, ' ');
  int16_t number = 0;
  std::string initial = std::string(2, ' ');
  std::string lastName = std::string(16, ' ');
  int16_t quantity = 0;
  double lowValue = 0;
  double highValue = 0;
  std::array<std::string, 3> userFields = {std::string(10, ' '), std::string(10, ' '),
                                           std::string(10, ' ')};

  // The 80 bytes of the file, little-endian.
  std::array<uint8_t, kCardRecordBytes> Encode() const;
  static CardRecord Decode(const uint8_t* bytes);
  bool operator==(const CardRecord&) const = default;
};

}  // namespace sw
