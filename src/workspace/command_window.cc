#include "workspace/command_window.h"

#include "console/cp437.h"
#include "workspace/program.h"

namespace sw {

void OpenCommandWindow(Program& p, const CommandWindow& window) {
  p.ui.DrawWindow({.top = window.top, .left = window.left, .bottom = window.bottom,
                   .right = window.right, .foreground = 15, .background = 4,
                   .shadow = window.shadow, .effect = window.effect, .title = window.title});
  p.con.SetColor(14, p.ui.Pick(4, 0));
}

std::string ArrowKeys() {
  return std::string("[") + glyph::kDownArrow + "], [" + glyph::kUpArrow + "], [" +
         glyph::kLeftArrow + "], [" + glyph::kRightArrow + "]";
}

void ShowAddHelp(Program& p) {
  OpenCommandWindow(p, {.top = 2, .left = 4, .bottom = 6, .right = 77, .title = " ADD "});
  p.con.PrintAt(3, 7, "Type details in each desired field.  Use " + ArrowKeys() + ", [Home],");
  p.con.PrintAt(4, 7, "[End], [BkSp], [Del], [ENTER], & [Ins] for editing & moving between");
  p.con.PrintAt(5, 7, "fields.  Press [TAB] for cont. ADDing.  Press [F10] when finished.");
  p.ui.DrawCancelGroup(6, 59);
}

void ShowEditHelp(Program& p) {
  OpenCommandWindow(p, {.top = 3, .left = 4, .bottom = 6, .right = 77, .title = " EDIT "});
  p.con.PrintAt(4, 6, "Use " + ArrowKeys() + ", [Home], [End], [BkSp], [Del], [ENTER], & [Ins]");
  p.con.PrintAt(5, 6, "for editing & moving between fields.  Press [TAB] or [F10] when done.");
  p.ui.DrawCancelGroup(6, 59);
}

void ShowBusy(Program& p, int row, int column, std::string_view text) {
  p.con.HideCursor();
  p.con.SetColor(31, p.ui.Pick(4, 0));
  p.con.PrintAt(row, column, text);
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
  p.con.SetColor(30);
  p.con.Print("...");
  p.con.GetKey();
}

void ShowWorking(Program& p) {
  p.ui.ClearStatusRow(15);
  p.ui.CenterText(24, "Working...");
  p.con.ShowThinCursor();
}

}  // namespace sw
