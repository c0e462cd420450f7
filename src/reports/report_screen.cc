/*
 * Wraps the window, blanking and key-waiting steps shared by the report screens. Its functions
 * keep no state of their own and act on the screen object passed in.
 */
#include "reports/report_screen.h"

#include "platform/keys.h"
#include "text/convert.h"

namespace sw::reporting {

namespace {
}  // namespace

void OpenReportWindow(Ui& ui, int top, int left, int bottom, int right, int foreground,
                      int background, int effect, std::string title) {
  WindowSpec window;
  window.top = top;
  window.left = left;
  window.bottom = bottom;
  window.right = right;
  window.foreground = foreground;
  window.background = background;
  window.shadow = 17;
  window.effect = effect;
  window.title = std::move(title);
  ui.DrawWindow(window);
}

void BlankStatusRows(Ui& ui, int first, int last, int column, int width) {
  Console& con = ui.console();
  con.SetColor(15, ui.Scheme().statusBackground);
  con.HideCursor();
  for (int row = first; row <= last; ++row) con.PrintAt(row, column, std::string(width, ' '));
}

void WaitAnyKey(Ui& ui) {
  ui.console().ShowThinCursor();
  ui.console().GetKey();
  ui.ClearStatusRow();
}

char WaitForAnswer(Ui& ui, std::string_view letters, bool refuseOthers) {
  for (;;) {
    std::string key = ui.console().GetKey();
    if (key == key::kEscape) return key::kEscapeCode;
    // Keys reported as longer strings are no letters; without this test their first byte could
    // pass for an answer.
    if (key.size() == 1) {
      char letter = UpperCase(key[0]);
      if (letters.find(letter) != std::string_view::npos) return letter;
    }
    if (refuseOthers) ui.RefuseBeep();
  }
}

// Polling takes the key off the queue, so call it once per check and don't expect the key to be
// there afterwards.
bool EscWaiting(Console& con) { return con.PollKey() == key::kEscape; }

}  // namespace sw::reporting
