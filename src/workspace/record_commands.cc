/*
 * Draws the SORT help and asks the DELETE question; the command templates in the header do the
 * work on the table.
 */
#include "workspace/record_commands.h"

#include "text/convert.h"
#include "text/cp437.h"
#include "platform/keys.h"

namespace sw {

// Leaves its window standing: SortCommand saves rows 2 to 7 before the call and restores them
// after the sort.
void ShowSortHelp(Ui& ui) {
  OpenCommandWindow(ui, {.top = 2, .left = 6, .bottom = 6, .right = 75, .title = " SORT "});
  ui.PrintLines(3, 9,
                {std::string("Use [ENTER], [") + glyph::kUpArrow + "], or [" + glyph::kDownArrow +
                     "] to select field for SORTing.  Remember:",
                 "The record numbers of most cards will change - those numbers are",
                 "for reference only.  Press [F10] when ready.  "});
  ui.DrawCancelGroup(6, 51);
}

bool AskToDelete(Ui& ui, const DeleteWindow& window) {
  Console& con = ui.console();
  ScreenSave beneath = ui.SaveRect(16, 65, 2, 7);
  auto tones = [&] {
    if (!ui.SoundOn()) return;
    ui.sound().Tone(550, window.toneTicks);
    ui.sound().Tone(400, window.toneTicks);
  };
  // Only the order of the tones and the clearing of the status row differs; they sound once either
  // way.
  if (window.tonesFirst) tones();
  ui.ClearStatusRow(15);
  if (!window.tonesFirst) tones();
  OpenCommandWindow(ui, {.top = 2, .left = 16, .bottom = 6, .right = 63, .title = " DELETE ",
                        .shadow = window.shadow});
  // The window must supply three lines, for rows 3 to 5.
  for (int line = 0; line < 3; ++line) con.PrintAt(3 + line, 18, window.lines[line]);
  while (true) {
    // Upper-cased, so a small y or n counts too.
    std::string key = UpperCase(con.GetKey());
    if (key == "Y" || key == "N" || key == key::kEscape) {
      ui.RestoreRect(16, 65, 2, 7, beneath);
      return key == "Y";
    }
    ui.RefuseBeep();
  }
}

}  // namespace sw
