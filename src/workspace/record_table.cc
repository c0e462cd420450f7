#include "workspace/record_table.h"

#include "platform/failure.h"
#include "screen/ui.h"
#include "workspace/file_info.h"

namespace sw {

ReadingBar::ReadingBar(Ui& ui, int count)
    : con_(ui.console()), status_(ui.Scheme().statusBackground), shown_(count > 20),
      count_(count) {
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
  if (!shown_) return;
  const int blocks = ReadingBlocksAfter(count_, position);
  if (blocks == blocks_) return;
  con_.SetColor(14, status_);
  while (blocks_ < blocks) {
    ++blocks_;
    con_.Locate(24, 30 + blocks_);
    con_.Print(std::string(1, static_cast<char>(219)));
  }
}

void ReadingBar::Erase() {
  con_.SetColor(15, status_);
  con_.Locate(23, 25);
  con_.Print(std::string(31, ' '));
  con_.Locate(24, 25);
  con_.Print(std::string(34, ' '));
}

void RefuseOversizedFile(Ui& ui, DiskServices& disk, long long records,
                         const OversizedMessage& message) {
  Console& con = ui.console();
  con.SetColor(7, 0);
  con.ClearScreen();
  disk.CloseAll();
  if (!message) {
    con.PrintLine("Inappropriate file access.");
    throw OversizedDataFile();
  }
  std::string said;
  for (const std::string& line : message(records)) {
    con.PrintLine(line);
    said += (said.empty() ? "" : "\n") + line;
  }
  throw OversizedDataFile(said);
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

void OpenCardFile(Ui& ui, DiskServices& disk, CardTable& table, const std::string& name,
                  const CollectionLimits& limits) {
  table.capacity = limits.cardsPerFile;
  // Changed from the DOS program, which said only "Inappropriate file
  // access.": the user learns which file, how many cards and the way out.
  OpenTable(ui, disk, table, name, [&](long long records) {
    return OversizedCardFileMessage(name, records, limits);
  });
}

void OpenSetFile(Ui& ui, DiskServices& disk, SetTable& table, const std::string& name) {
  OpenTable(ui, disk, table, name);
  ShowTotal(ui, table.totalValue, table.totalValue);
}

}  // namespace sw
