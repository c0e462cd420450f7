// What card files and set files share: the little-endian byte fields of a
// record, keeping the file of a part record as a backup, and the safe save
// through a temporary file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/disk.h"

namespace sw {

// The name the fault hook sees for a save's temporary file; the file itself
// gets a fresh name of its own (see DiskServices::OpenTemporaryRecordFile).
inline constexpr const char* kTemporaryFile = "SWFILES.TMP";

namespace bytes {
void PutText(uint8_t* at, const std::string& text, size_t width);
std::string GetText(const uint8_t* at, size_t width);
void PutInt16(uint8_t* at, int16_t value);
int16_t GetInt16(const uint8_t* at);
void PutDouble(uint8_t* at, double value);
double GetDouble(const uint8_t* at);
}  // namespace bytes

// Before the first save that drops a part record: the file as it was
// opened is written beside it as NAME.BAK (never over an older backup).
void KeepPartialOriginal(DiskServices& disk, std::string& partialOriginal,
                         const std::string& fileName);

// Writes the encoded records to a temporary file of a fresh name, flushes
// it to the disk and renames it over the data file in one step, so a crash
// at any moment leaves either the old or the new file. Closes files 1 and 2.
// When the save fails, the temporary file is removed and the handler hears
// of it once for the whole save: returning tries the save again, and
// LeaveWithoutSaving leaves the data file as it was (and returns false).
bool SaveThroughTemporaryFile(DiskServices& disk, const std::vector<uint8_t>& records,
                              int recordBytes, const std::string& fileName);

}  // namespace sw
