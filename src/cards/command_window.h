// The pieces the card commands share: their framed windows over the top of
// the workspace, the busy messages inside them, the "Sorry!" window, the
// tones that greet a form and the card form set up for this file.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "widgets/card_form.h"

namespace sw {

class Program;


// A command's window: white on red with a grey shadow, growing from its
// centre; text goes on in colour 14 on its background.
struct CommandWindow {
  int top;
  int left;
  int bottom;
  int right;
  std::string title;
  int effect = 2;
};
void OpenCommandWindow(Program& program, const CommandWindow& window);

// Blinking white on the command window's red, cursor hidden.
void ShowBusy(Program& program, int row, int column, std::string_view text);

// 500 Hz and 900 Hz when sound is on: the form or chooser is ready.
void ReadyTones(Program& program);

// The small window of rows 4 to 6 that reports a result (white on blue,
// darkened shadow).
void OpenResultWindow(Program& program, const std::string& title);
// Sorry tones, the " Sorry! " window with the message and a blinking
// "...", and a wait for any key.
void ShowSorry(Program& program, std::string_view message);

// The card form for this file: the selection's manufacturer decides
// whether field 1 is fixed.
FormContext CardFormFor(Program& program, CardFormKind kind);

}  // namespace sw
