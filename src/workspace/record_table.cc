#include "workspace/record_table.h"

#include "console/failure.h"
#include "console/ui.h"
#include "workspace/file_info.h"

namespace sw {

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

void OpenSetFile(Ui& ui, DiskServices& disk, SetTable& table, const std::string& name) {
  OpenTable(ui, disk, table, name);
  ShowTotal(ui, table.totalValue, table.totalValue);
}

}  // namespace sw
