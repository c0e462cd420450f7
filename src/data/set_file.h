// The complete-set record: 55 bytes of a set file.
#pragma once

#include <array>
#include <cstdint>
#include <string>


namespace sw {

inline constexpr int kSetRecordBytes = 55;
// The sets a file holds at the most.
inline constexpr int kSetCapacity = 999;

// One complete set. Text fields hold code-page-437 bytes padded with blanks;
// the card numbers are right-justified so that their text order is their
// numeric order. A new set spans from card "  1" with no last card yet.
struct SetRecord {
  // Never interpreted: kept as read so a record is always copied whole.
  std::array<uint8_t, 2> reserved{};
  std::string manufacturer = std::string(12, ' ');
  std::string year = std::string(4, ' ');
  std::string note = std::string(13, ' ');
  std::string firstNumber = "  1";
  std::string lastNumber = std::string(3, ' ');
  int16_t quantity = 0;
  double lowValue = 0;
  double highValue = 0;

  // The 55 bytes of the file, little-endian.
  std::array<uint8_t, kSetRecordBytes> Encode() const;
  static SetRecord Decode(const uint8_t* bytes);
  bool operator==(const SetRecord&) const = default;
};

}  // namespace sw
