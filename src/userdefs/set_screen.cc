#include "userdefs/set_screen.h"

#include <string>
#include <string_view>

#include "platform/keys.h"
#include "widgets/block_letters.h"
#include "workspace/command_window.h"
#include "userdefs/userdefs_context.h"
#include "text/convert.h"
#include "data/userdefs_file.h"
#include "userdefs/entry_editor.h"
#include "userdefs/name_edit.h"

namespace sw {

namespace {

constexpr int kMemoColumn = 22;

// The area the screen covers, restored when it closes. Row 2 is not saved:
// the banner row repeats the logo that stands there.
constexpr int kLeft = 16, kRight = 66, kTop = 3, kBottom = 20;

int MemoRow(int index) { return 10 + index; }

// A message on row 24 that waits for any key, after the alarm tones.
void AlarmAndWait(const UserDefsContext& p, std::string_view message) {
  p.ui.AlarmTones();
  p.ui.StatusMessage(message, 15);
  p.con.ShowThinCursor();
  p.con.GetKey();
  p.ui.ClearStatusRow(15);
}

// Rows 2 to 7: the middle of the title screen's logo, letters and underline.
void DrawBanner(const UserDefsContext& p) {
  for (int line = 1; line <= 5; ++line)
    p.con.PrintAt(kLogoRow + line - 1, 17, LogoLine(line).substr(13, 50));
  p.con.PrintAt(7, 17, std::string(50, static_cast<char>(223)));
}

void DrawMemoWindow(const UserDefsContext& p) {
  p.ui.DrawWindow({.top = 8, .left = 16, .bottom = 19, .right = 63, .foreground = 7,
                   .background = 1, .shadow = 17, .effect = 1, .title = {}});
  p.con.SetColor(11);
  p.con.PrintAt(9, 22, "Your MEMO \xfe Corresponds to each \"UD\" Set");
}

// The nine sets with their memos, in the window's background.
void DrawMemoList(const UserDefsContext& p, const SetMemos& memos) {
  Console& con = p.con;
  for (int index = 0; index < 9; ++index) {
    con.Locate(MemoRow(index), 18);
    con.SetColor(7);
    con.Print("[");
    con.SetColor(15);
    con.Print(std::string(1, static_cast<char>('1' + index)));
    con.SetColor(7);
    con.Print("] ");
    con.SetColor(14);
    con.Print(FixedText(memos.memos[static_cast<size_t>(index)], kMemoWidth));
  }
}

void ShowLoadPrompt(const UserDefsContext& p) {
  p.ui.StatusMessage("Current UD file: #" + std::to_string(SetNumber(p.defs)) +
                         " \xfe Press [#] to LOAD, [ALT+E] to Edit Memos, [ESC]=Cancel",
                     15);
}

// "#" itself: how to choose a set, for three seconds or until a key.
void ShowNumberHint(const UserDefsContext& p) {
  p.ui.StatusMessage(
      "Please press the number of which UD set you want to load - [1] through [9]", 14);
  p.ui.RefuseBeep();
  p.con.Pause(3);
  ShowLoadPrompt(p);
}

// Tab or F10 keeps the edited memos and writes them at once; Esc puts them
// all back. Up from memo 2 goes to memo 1: the card form's rule for a file
// of one manufacturer does not apply here.
void EditMemos(const UserDefsContext& p, SetMemos& memos) {
  ScreenSave top = p.ui.SaveRect(4, 79, 3, 7);
  p.ui.ClearStatusRow(15);
  DrawEditingHelp(p);
  EditEntries(p, {.entries = memos.memos,
                  .firstField = 1,
                  .width = kMemoWidth,
                  .place = [](int index) { return EntryPlace{MemoRow(index), kMemoColumn}; }});
  p.ui.RestoreRect(4, 79, 3, 7, top);
  if (!p.editor.cancelled) WriteMemos(p.disk, memos);
}

// Writes the current set back to its file, then reads set `digit`.
// Returns false when that set's file is missing (nothing changed then).
bool LoadSet(const UserDefsContext& p, char digit) {
  const std::string name = SetFileName(digit - '0');
  if (!p.disk.FileExists(name)) {
    AlarmAndWait(p, name + " wasn't found in this directory!  Press any key...");
    return false;
  }
  // Changed from the DOS program: a set file too short to read is refused
  // like a missing one, before the current set is written or dropped.
  if (ShortLayout(p.disk, name, kSetFileLines) >= 0) {
    AlarmAndWait(p, name + " is too short to load!  Press any key...");
    return false;
  }
  ShowWorking(p.ui);
  WriteSetFile(p.disk, p.defs);
  ReadSetFile(p.disk, p.defs, name);
  p.ui.ClearStatusRow(15);
  return true;
}

// Keys until a set was loaded (or its file found missing) or Esc.
void RunSetScreen(const UserDefsContext& p, SetMemos& memos) {
  while (true) {
    std::string key = p.con.GetKey();
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '9') {
      LoadSet(p, key[0]);
      return;
    }
    if (key == ExtendedKey(AltScanCode('E'))) {
      EditMemos(p, memos);
      DrawMemoList(p, memos);
      ShowLoadPrompt(p);
    } else if (key == key::kEscape) {
      p.ui.CancelTones();
      return;
    } else if (key == "#") {
      ShowNumberHint(p);
    } else {
      p.ui.RefuseBeep();
    }
  }
}

}  // namespace

void UserSetScreen(const UserDefsContext& p) {
  if (!p.disk.FileExists(kMemoFile)) {
    AlarmAndWait(p, "Missing USERDEFS.MEM!  Press any key to cancel...");
    return;
  }
  // Changed from the DOS program: a memo file too short to read is refused
  // like a missing one instead of ending the program.
  if (ShortLayout(p.disk, kMemoFile, kMemoLines) >= 0) {
    AlarmAndWait(p, "USERDEFS.MEM is too short!  Press any key to cancel...");
    return;
  }
  ScreenSave covered = p.ui.SaveRect(kLeft, kRight, kTop, kBottom);
  ShowWorking(p.ui);
  SetMemos memos;
  ReadMemos(p.disk, memos);
  const int bannerColor = p.ui.Pick(15, 7);
  p.ui.ClearStatusRow(bannerColor);
  DrawBanner(p);
  DrawMemoWindow(p);
  DrawMemoList(p, memos);
  ShowLoadPrompt(p);
  RunSetScreen(p, memos);
  p.ui.RestoreRect(kLeft, kRight, kTop, kBottom, covered);
}

}  // namespace sw
