#include "data/record_file.h"

#include <cstring>

#include "console/convert.h"
#include "console/failure.h"
#include "console/ui.h"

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

ReadingBar::ReadingBar(Ui& ui, int count)
    : con_(ui.console()), status_(ui.Scheme().statusBackground), shown_(count > 20),
      step_(count / 20) {
  ui.ClearRow24(15, status_);
  if (!shown_) return;
  con_.SetColor(31, status_);
  con_.Locate(23, 25);
  con_.Print("         Reading data...       ");
  con_.SetColor(15, status_);
  con_.Locate(24, 25);
  con_.Print("   0% " + std::string(20, static_cast<char>(176)) + " 100%");
}

void ReadingBar::Advance(int position) {
  if (!shown_ || position % step_ != 0 || blocks_ >= 20) return;
  ++blocks_;
  con_.SetColor(14, status_);
  con_.Locate(24, 30 + blocks_);
  con_.Print(std::string(1, static_cast<char>(219)));
}

void ReadingBar::Erase() {
  con_.SetColor(15, status_);
  con_.Locate(23, 25);
  con_.Print(std::string(31, ' '));
  con_.Locate(24, 25);
  con_.Print(std::string(34, ' '));
}

void RefuseOversizedFile(Ui& ui, DiskServices& disk) {
  Console& con = ui.console();
  con.SetColor(7, 0);
  con.ClearScreen();
  disk.CloseAll();
  con.PrintLine("Inappropriate file access.");
  throw OversizedDataFile();
}

void NoticePartialRecord(Ui& ui, DiskServices& disk, const std::string& fileName,
                         int recordBytes, std::string& partialOriginal) {
  const int64_t extra = disk.FileLength(1) % recordBytes;
  if (extra == 0) return;
  partialOriginal = disk.ReadWholeFile(1);
  // Changed from the DOS program: the bytes of a part record are no longer
  // dropped without a word; the next save keeps the file as a backup.
  ui.StatusMessage(fileName + " ends in " + std::to_string(extra) +
                   (extra == 1 ? " byte" : " bytes") + " that are no whole record!  Press any key...");
  ui.console().ShowThinCursor();
  ui.console().GetKey();
  ui.ClearStatusRow(15);
}

void KeepPartialOriginal(DiskServices& disk, std::string& partialOriginal,
                         const std::string& fileName) {
  if (partialOriginal.empty()) return;
  disk.WriteBackup(fileName, partialOriginal);
  partialOriginal.clear();
}

void SaveThroughTemporaryFile(DiskServices& disk, const std::vector<uint8_t>& records,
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
      return;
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
      return;
    }
  }
}

}  // namespace sw
