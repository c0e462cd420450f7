#include "data/card_file.h"

#include <cstring>

#include "data/record_file.h"

namespace sw {

using namespace bytes;

std::array<uint8_t, kCardRecordBytes> CardRecord::Encode() const {
  std::array<uint8_t, kCardRecordBytes> bytes{};
  PutText(&bytes[0], manufacturer, 12);
  PutInt16(&bytes[12], number);
  PutText(&bytes[14], initial, 2);
  PutText(&bytes[16], lastName, 16);
  PutInt16(&bytes[32], quantity);
  PutDouble(&bytes[34], lowValue);
  PutDouble(&bytes[42], highValue);
  for (int f = 0; f < 3; ++f) PutText(&bytes[50 + 10 * f], userFields[f], 10);
  return bytes;
}

// Each field is built once from its bytes, not made blank first and then
// replaced: a report decodes every card of every file of a card type.
CardRecord CardRecord::Decode(const uint8_t* bytes) {
  return CardRecord{GetText(bytes, 12),
                    GetInt16(bytes + 12),
                    GetText(bytes + 14, 2),
                    GetText(bytes + 16, 16),
                    GetInt16(bytes + 32),
                    GetDouble(bytes + 34),
                    GetDouble(bytes + 42),
                    {GetText(bytes + 50, 10), GetText(bytes + 60, 10), GetText(bytes + 70, 10)}};
}

}  // namespace sw
