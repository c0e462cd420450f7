#include "widgets/confirm_create.h"

#include "text/convert.h"

namespace sw {

bool FileExistsOrMayBeCreated(Ui& ui, DiskServices& disk, const std::string& name) {
  // A name taken by something that cannot be read (a directory, a file of
  // no permission) is not offered for creation: its open says what it is.
  if (disk.FileExists(name) || disk.NameTaken(name)) return true;
  ui.sound().Tone(800, 1);
  ui.sound().Tone(400, 2);
  ui.StatusMessage("\xfe File does not exist - Okay to create [Y/N]?");
  Console& con = ui.console();
  con.ShowThinCursor();
  std::string key;
  do {
    key = UpperCase(con.GetKey());
  } while (key != "Y" && key != "N");
  ui.ClearStatusRow(15);
  return key == "Y";
}

}  // namespace sw
