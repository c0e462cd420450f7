// The pieces the commands of both workspaces share: their framed windows
// over the top of the workspace, the help texts of ADD and EDIT, the busy
// notes inside the windows, the "Sorry!" window and the "Working..." line.
#pragma once

#include <string>
#include <string_view>

namespace sw {

class Program;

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
void OpenCommandWindow(Program& program, const CommandWindow& window);

// "[down], [up], [left], [right]" as the help texts name the arrow keys.
std::string ArrowKeys();
// The ADD window over rows 2 to 6 with its help text and cancel group.
void ShowAddHelp(Program& program);
// The EDIT window over rows 3 to 6 with its help text and cancel group.
void ShowEditHelp(Program& program);

// Blinking white on the command window's red, cursor hidden.
void ShowBusy(Program& program, int row, int column, std::string_view text);

// The small window of rows 4 to 6 that reports a result (white on blue,
// darkened shadow).
void OpenResultWindow(Program& program, const std::string& title);
// Sorry tones, the " Sorry! " window with the message and a blinking
// "...", and a wait for any key.
void ShowSorry(Program& program, std::string_view message);

// Row 24 cleared, "Working..." centred on it and the thin cursor shown.
void ShowWorking(Program& program);

}  // namespace sw
