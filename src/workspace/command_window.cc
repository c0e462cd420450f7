/*
 * Draws the windows and notes that commands put over the workspace. The two window openers each
 * draw a frame and leave colour 14 set on its background, so the text printed next needs no colour
 * of its own. No function here puts back what a window covers.
 */
#include "workspace/command_window.h"

#include "text/cp437.h"
#include "screen/ui.h"

namespace sw {

void OpenCommandWindow(Ui& ui, const CommandWindow& window) {
  ui.DrawWindow({.top = window.top, .left = window.left, .bottom = window.bottom,
                 .right = window.right, .foreground = 15, .background = 4,
                 .shadow = window.shadow, .effect = window.effect, .title = window.title});
  // Pick gives background 4 in colour and 0 in monochrome.
  ui.console().SetColor(14, ui.Pick(4, 0));
}

std::string ArrowKeys() {
  return std::string("[") + glyph::kDownArrow + "], [" + glyph::kUpArrow + "], [" +
         glyph::kLeftArrow + "], [" + glyph::kRightArrow + "]";
}

void ShowAddHelp(Ui& ui) {
  OpenCommandWindow(ui, {.top = 2, .left = 4, .bottom = 6, .right = 77, .title = " ADD "});
  ui.PrintLines(3, 7,
                {"Type details in each desired field.  Use " + ArrowKeys() + ", [Home],",
                 "[End], [BkSp], [Del], [ENTER], & [Ins] for editing & moving between",
                 "fields.  Press [TAB] for cont. ADDing.  Press [F10] when finished."});
  // Row 6 is the window's bottom edge, so this has to follow the drawing of the frame, which would
  // overwrite it.
  ui.DrawCancelGroup(6, 59);
}

void ShowEditHelp(Ui& ui) {
  OpenCommandWindow(ui, {.top = 3, .left = 4, .bottom = 6, .right = 77, .title = " EDIT "});
  ui.PrintLines(4, 6,
                {"Use " + ArrowKeys() + ", [Home], [End], [BkSp], [Del], [ENTER], & [Ins]",
                 "for editing & moving between fields.  Press [TAB] or [F10] when done."});
  ui.DrawCancelGroup(6, 59);
}

void ShowBusy(Ui& ui, int row, int column, std::string_view text) {
  Console& con = ui.console();
  con.HideCursor();
  con.SetColor(31, ui.Pick(4, 0));
  con.PrintAt(row, column, text);
}

void OpenResultWindow(Ui& ui, const std::string& title) {
  ui.DrawWindow({.top = 4, .left = 11, .bottom = 6, .right = 69, .foreground = 15,
                 .background = 1, .shadow = 17, .effect = 2, .title = title});
  ui.console().SetColor(14, ui.Pick(1, 0));
}

void ShowSorry(Ui& ui, std::string_view message) {
  Console& con = ui.console();
  ui.SorryTones();
  OpenResultWindow(ui, " Sorry! ");
  con.PrintAt(5, 14, message);
  // 30 is 14 plus 16, the blinking form of the message's colour. Print goes on where the message
  // ended, so the dots follow it directly.
  con.SetColor(30);
  con.Print("...");
  // The key is dropped, and the window is still on the screen on return.
  con.GetKey();
}

void ShowWorking(Ui& ui) {
  // Cleared first, because the short centred text would leave the ends of a longer message
  // standing.
  ui.ClearStatusRow(15);
  ui.CenterText(24, "Working...");
  ui.console().ShowThinCursor();
}

}  // namespace sw
