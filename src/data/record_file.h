// What card files and set files share: the little-endian byte fields of a
// record and the safe save through SWFILES.TMP.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/disk.h"

namespace sw {

inline constexpr const char* kTemporaryFile = "SWFILES.TMP";

namespace bytes {
void PutText(uint8_t* at, const std::string& text, size_t width);
std::string GetText(const uint8_t* at, size_t width);
void PutInt16(uint8_t* at, int16_t value);
int16_t GetInt16(const uint8_t* at);
void PutDouble(uint8_t* at, double value);
double GetDouble(const uint8_t* at);
}  // namespace bytes

// Writes the encoded records to SWFILES.TMP, flushes it to the disk and
// renames it over the data file in one step, so a crash at any moment
// leaves either the old or the new file. Closes files 1 and 2. When writing
// the copy fails, the partial SWFILES.TMP is removed before the failure
// goes on.
void SaveThroughTemporaryFile(DiskServices& disk, const std::vector<uint8_t>& records,
                              int recordBytes, const std::string& fileName);

}  // namespace sw
