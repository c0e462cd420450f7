// The pieces the commands of both workspaces share: their framed windows
// over the top of the workspace, the help texts of ADD and EDIT, the busy
// notes inside the windows, the "Sorry!" window and the "Working..." line.
// They draw, sound and wait for a key, and need nothing else.
#pragma once

#include <string>
#include <string_view>

namespace sw {

class Ui;

// A command's window: white on red with a grey shadow unless told
// otherwise, growing from its centre; text goes on in colour 14 on its
// background.
struct CommandWindow {
  int top;
  int left;
  int bottom;
  int right;
  std::string title;
  int effect = 2;
  int shadow = 16;
};
void OpenCommandWindow(Ui& ui, const CommandWindow& window);

// "[down], [up], [left], [right]" as the help texts name the arrow keys.
std::string ArrowKeys();
// The ADD window over rows 2 to 6 with its help text and cancel group.
void ShowAddHelp(Ui& ui);
// The EDIT window over rows 3 to 6 with its help text and cancel group.
void ShowEditHelp(Ui& ui);

// Blinking white on the command window's red, cursor hidden.
void ShowBusy(Ui& ui, int row, int column, std::string_view text);

// The small window of rows 4 to 6 that reports a result (white on blue,
// darkened shadow).
void OpenResultWindow(Ui& ui, const std::string& title);
// Sorry tones, the " Sorry! " window with the message and a blinking
// "...", and a wait for any key.
void ShowSorry(Ui& ui, std::string_view message);

// Row 24 cleared, "Working..." centred on it and the thin cursor shown.
void ShowWorking(Ui& ui);

}  // namespace sw
