#include "data/set_file.h"

#include <cstring>

#include "data/record_file.h"

namespace sw {

using namespace bytes;

std::array<uint8_t, kSetRecordBytes> SetRecord::Encode() const {
  std::array<uint8_t, kSetRecordBytes> bytes{};
  bytes[0] = reserved[0];
  bytes[1] = reserved[1];
  PutText(&bytes[2], manufacturer, 12);
  PutText(&bytes[14], year, 4);
  PutText(&bytes[18], note, 13);
  PutText(&bytes[31], firstNumber, 3);
  PutText(&bytes[34], lastNumber, 3);
  PutInt16(&bytes[37], quantity);
  PutDouble(&bytes[39], lowValue);
  PutDouble(&bytes[47], highValue);
  return bytes;
}

SetRecord SetRecord::Decode(const uint8_t* bytes) {
  SetRecord set;
  set.reserved = {bytes[0], bytes[1]};
  set.manufacturer = GetText(bytes + 2, 12);
  set.year = GetText(bytes + 14, 4);
  set.note = GetText(bytes + 18, 13);
  set.firstNumber = GetText(bytes + 31, 3);
  set.lastNumber = GetText(bytes + 34, 3);
  set.quantity = GetInt16(bytes + 37);
  set.lowValue = GetDouble(bytes + 39);
  set.highValue = GetDouble(bytes + 47);
  return set;
}

}  // namespace sw
