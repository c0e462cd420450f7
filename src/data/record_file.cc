#include "data/record_file.h"

#include <cstring>

#include "console/convert.h"

namespace sw {

namespace bytes {

void PutText(uint8_t* at, const std::string& text, size_t width) {
  std::string fixed = FixedText(text, width);
  std::memcpy(at, fixed.data(), width);
}

std::string GetText(const uint8_t* at, size_t width) {
  return std::string(reinterpret_cast<const char*>(at), width);
}

void PutInt16(uint8_t* at, int16_t value) {
  auto v = static_cast<uint16_t>(value);
  at[0] = static_cast<uint8_t>(v & 0xff);
  at[1] = static_cast<uint8_t>(v >> 8);
}

int16_t GetInt16(const uint8_t* at) {
  return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
}

void PutDouble(uint8_t* at, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

double GetDouble(const uint8_t* at) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(at[i]) << (8 * i);
  double value;
  std::memcpy(&value, &bits, 8);
  return value;
}

}  // namespace bytes

void SaveThroughTemporaryFile(DiskServices& disk, const std::vector<uint8_t>& records,
                              int recordBytes, const std::string& fileName) {
  try {
    disk.OpenRecordFile(kTemporaryFile, 2, recordBytes, /*truncate=*/true);
    if (!records.empty())
      disk.PutRecords(2, 1, records.data(), records.size() / static_cast<size_t>(recordBytes));
    disk.Flush(2);
  } catch (...) {
    // A copy cut short (a full disk) is removed: it must not pass for the
    // rescue copy of an interrupted save, and its space is wanted. The data
    // file is still the old one. A complete copy whose rename fails stays.
    disk.Close(2);
    disk.DiscardFile(kTemporaryFile);
    throw;
  }
  disk.Close(1);
  disk.Close(2);
  disk.RenameFile(kTemporaryFile, fileName);
}

}  // namespace sw
