/*
 * Draws the windows, messages and tones that the card commands have in common. The two window
 * openers leave the text colour set, so a caller can print into the window straight away;
 * ShowSorry builds on the result window and returns only after a key.
 */
#include "cards/command_window.h"

#include "workspace/program.h"

namespace sw {

void OpenCommandWindow(Program& p, const CommandWindow& window) {
  p.ui.DrawWindow({.top = window.top, .left = window.left, .bottom = window.bottom,
                   .right = window.right, .foreground = 15, .background = 4, .shadow = 16,
                   .effect = window.effect, .title = window.title});
  p.con.SetColor(14, p.ui.Pick(4, 0));
}

void ShowBusy(Program& p, int row, int column, std::string_view text) {
  p.con.HideCursor();
  p.con.SetColor(31, p.ui.Pick(4, 0));
  p.con.PrintAt(row, column, text);
}

void ReadyTones(Program& p) {
  if (!p.ui.SoundOn()) return;
  p.sound.Tone(500, 1);
  p.sound.Tone(900, 2);
}

void OpenResultWindow(Program& p, const std::string& title) {
  p.ui.DrawWindow({.top = 4, .left = 11, .bottom = 6, .right = 69, .foreground = 15,
                   .background = 1, .shadow = 17, .effect = 2, .title = title});
  p.con.SetColor(14, p.ui.Pick(1, 0));
}

void ShowSorry(Program& p, std::string_view message) {
  p.ui.SorryTones();
  OpenResultWindow(p, " Sorry! ");
  p.con.PrintAt(5, 14, message);
  // 30 is colour 14 plus 16, which makes it blink, as 31 in ShowBusy is blinking 15.
  p.con.SetColor(30);
  p.con.Print("...");
  p.con.GetKey();
}

FormContext CardFormFor(Program& p, CardFormKind kind) {
  return FormContext{p.ui, p.editor, p.defs, p.selection.manufacturer, kind};
}

}  // namespace sw
