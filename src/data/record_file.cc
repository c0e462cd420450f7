#include "data/record_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "text/convert.h"
#include "platform/failure.h"

namespace sw {

namespace bytes {

void PutText(uint8_t* at, const std::string& text, size_t width) {
  // As FixedText gives it: cut to the width or padded with blanks.
  const size_t kept = std::min(text.size(), width);
  std::memcpy(at, text.data(), kept);
  std::memset(at + kept, ' ', width - kept);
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
  if constexpr (std::endian::native == std::endian::little)
    std::memcpy(at, &bits, 8);
  else
    for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

double GetDouble(const uint8_t* at) {
  uint64_t bits = 0;
  if constexpr (std::endian::native == std::endian::little)
    std::memcpy(&bits, at, 8);
  else
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(at[i]) << (8 * i);
  double value;
  std::memcpy(&value, &bits, 8);
  return value;
}

}  // namespace bytes

void KeepPartialOriginal(DiskServices& disk, std::string& partialOriginal,
                         const std::string& fileName) {
  if (partialOriginal.empty()) return;
  disk.WriteBackup(fileName, partialOriginal);
  partialOriginal.clear();
}

bool SaveThroughTemporaryFile(DiskServices& disk, const std::vector<uint8_t>& records,
                              int recordBytes, const std::string& fileName) {
  while (true) {
    int code = 0;
    try {
      // A failure takes the whole save back: a copy cut short (a full disk)
      // is removed, so it never passes for a complete one and its space is
      // free again; then the handler is asked once for the whole save.
      DiskServices::FailuresThrown wholeSave(disk);
      disk.OpenTemporaryRecordFile(kTemporaryFile, 2, recordBytes, fileName);
      if (!records.empty())
        disk.PutRecords(2, 1, records.data(), records.size() / static_cast<size_t>(recordBytes));
      disk.ReplaceWithTemporary(2, fileName);
      disk.Close(1);
      return true;
    } catch (const Failure& failure) {
      code = failure.code();
    } catch (...) {
      disk.DiscardTemporary(2);
      throw;
    }
    disk.DiscardTemporary(2);
    try {
      disk.FailSaving(code, fileName);  // returning: the save is tried again
    } catch (const LeaveWithoutSaving&) {
      disk.Close(1);  // the data file keeps what it had
      return false;
    }
  }
}

}  // namespace sw
