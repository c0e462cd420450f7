// What card files and set files share: the little-endian byte fields of a
// record, the "Reading data..." bar, the refusal of an oversized file and
// the safe save through a temporary file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/disk.h"

namespace sw {

class Console;
class Ui;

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

// The bar on rows 23 and 24 while more than 20 records load: twenty
// blocks, one every count div 20 records.
class ReadingBar {
 public:
  ReadingBar(Ui& ui, int count);
  // Called before record `position` is read.
  void Advance(int position);
  // Blanks the bar's rows again.
  void Erase();

 private:
  Console& con_;
  int status_;
  bool shown_;
  int step_;
  int blocks_ = 0;
};

// A data file longer than its table: the screen is cleared in 7 on 0,
// "Inappropriate file access." printed and the program ends.
[[noreturn]] void RefuseOversizedFile(Ui& ui, DiskServices& disk);

// A data file whose length is not a whole number of records: row 24 names
// the file and the bytes after the last whole record until a key is
// pressed, and the table keeps the file as opened for its backup. Nothing
// is said of a whole file.
void NoticePartialRecord(Ui& ui, DiskServices& disk, const std::string& fileName,
                         int recordBytes, std::string& partialOriginal);
// Before the first save that drops a part record: the file as it was
// opened is written beside it as NAME.BAK (never over an older backup).
void KeepPartialOriginal(DiskServices& disk, std::string& partialOriginal,
                         const std::string& fileName);

// Writes the encoded records to a temporary file of a fresh name, flushes
// it to the disk and renames it over the data file in one step, so a crash
// at any moment leaves either the old or the new file. Closes files 1 and 2.
// When the save fails, the temporary file is removed and the handler hears
// of it once for the whole save: returning tries the save again, and
// LeaveWithoutSaving leaves the data file as it was.
void SaveThroughTemporaryFile(DiskServices& disk, const std::vector<uint8_t>& records,
                              int recordBytes, const std::string& fileName);

}  // namespace sw
