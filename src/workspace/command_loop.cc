/*
 * Holds the steps of the command loop that do not depend on the record type. The read-only check
 * comes before a key's command and can stop it. An empty file is left in a fixed order: the
 * question, then the removal once the table is saved, then the return to the selection, which
 * leaves by an exception.
 */
#include "workspace/command_loop.h"

#include "platform/failure.h"

namespace sw {

namespace {

// The keys whose commands change the open file, and those that change
// other files of the collection (the user-definables, the reports).
bool ChangesTheOpenFile(const std::string& key) {
  return key == "+" || key == "-" || key == "A" || key == "D" || key == "E" || key == "M" ||
         key == "S";
}

bool ChangesTheCollection(const std::string& key) {
  return key == "N" || key == key::Alt('C') || key == key::Alt('L');
}

}  // namespace

bool RefusedAsReadOnly(const WorkspaceContext& p, const std::string& key) {
  const bool collection = p.disk.ReadOnly();
  // A read-only collection refuses both groups of keys; an open file that cannot be written
  // refuses only the first, so N, ALT+C and ALT+L still run.
  if (!(ChangesTheOpenFile(key) && (collection || !p.disk.CanWrite(1))) &&
      !(ChangesTheCollection(key) && collection))
    return false;
  p.ui.AlarmTones();
  p.ui.StatusMessage((collection ? std::string("This collection") : p.selection.fileName) +
                     " is read-only!  Press any key...");
  p.con.ShowThinCursor();
  p.con.GetKey();
  p.ui.ClearStatusRow(15);
  DrawHelpLine(p);
  return true;
}

bool AskToQuit(Ui& ui, const QuitWindow& window) {
  Console& con = ui.console();
  const int top = window.top;
  // Reaches two columns and one row past the frame, which ends at column 65 and row top + 3, to
  // take in the shadow. RestoreRect must be given the same area.
  ScreenSave beneath = ui.SaveRect(15, 67, top, top + 4);
  if (window.tonesFirst) ui.RisingTones();
  ui.ClearStatusRow(15);
  if (!window.tonesFirst) ui.RisingTones();
  ui.DrawWindow({.top = top, .left = 15, .bottom = top + 3, .right = 65, .foreground = 15,
                 .background = 5, .shadow = 17, .effect = window.effect,
                 .title = " QUIT to DOS "});
  con.SetColor(14, ui.Pick(5, 0));
  con.PrintAt(top + 1, 18, "[Y] - Yes, I want to leave this fine program.");
  con.PrintAt(top + 2, 18, "[N] - No, I hit that key by mistake.");
  std::string key;
  while (true) {
    key = UpperCase(con.GetKey());
    if (key == "Y" || key == "N") break;
    if (window.refusesOtherKeys) ui.RefuseBeep();
  }
  ui.RestoreRect(15, 67, top, top + 4, beneath);
  return key == "Y";
}

bool AskToLeaveEmptyFile(const WorkspaceContext& p) {
  p.ui.ChoiceTones();
  p.ui.StatusMessage("Leave this empty file? (Y/N)");
  p.con.ShowThinCursor();
  std::string key;
  do {
    key = UpperCase(p.con.GetKey());
  } while (key != "Y" && key != "N");
  p.ui.ClearStatusRow(15);
  return key == "Y";
}

bool RemoveIfEmpty(DiskServices& disk, const std::string& fileName, int recordBytes) {
  disk.OpenRecordFile(fileName, 1, recordBytes);
  const bool empty = disk.FileLength(1) == 0;
  disk.Close(1);
  if (empty) disk.DiscardFile(fileName);
  // Looks at the disk again, so a file that was empty but could not be discarded gives false.
  return empty && !disk.FileExists(fileName);
}

void ReturnToSelection(const WorkspaceContext& p) {
  p.disk.CloseAll();
  p.flags.reentry = false;
  p.ui.ClearStatusRow(15);
  if (!p.startupRows.empty()) p.ui.RestoreRows(2, 23, p.startupRows);
  // Whatever has to be reset must come before this, since the throw skips the rest of the command
  // loop.
  throw ResumeSelection();
}

}  // namespace sw
