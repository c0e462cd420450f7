/*
 * Draws small help boxes over a saved piece of the screen, puts that piece back on closing, and
 * settles which amount a form keeps.
 */
#include "widgets/form_hints.h"

namespace sw {

// Open and Close must alternate: a second Open in a row would save the box itself as the
// background.
void HelpWindow::Open(Ui& ui, const WindowSpec& window) {
  save_ = ui.SaveRect(left_, right_, top_, bottom_);
  ui.DrawWindow(window);
  open_ = true;
}

void HelpWindow::Close(Ui& ui) {
  // Without this test a second Close would paint stale cells over whatever was drawn since.
  if (!open_) return;
  ui.RestoreRect(left_, right_, top_, bottom_, save_);
  open_ = false;
}

WindowSpec HintWindow(int top, int left, int bottom, int right, int foreground) {
  return {.top = top, .left = left, .bottom = bottom, .right = right, .foreground = foreground,
          .background = 4, .shadow = 17, .effect = 0, .title = {}};
}

namespace {

void OpenHint(Ui& ui, HelpWindow& hint, int top, int left, int width, const char* first,
              const char* second) {
  hint.Open(ui, HintWindow(top, left, top + 3, left + width));
  Console& con = ui.console();
  con.SetColor(15);
  con.PrintAt(top + 1, left + 2, first);
  con.PrintAt(top + 2, left + 2, second);
}

}  // namespace

void OpenQuantityHint(Ui& ui, HelpWindow& hint, int top, int left) {
  OpenHint(ui, hint, top, left, 18, "Use: [+] or [-]", "to change value");
}

void OpenCalculatorHint(Ui& ui, HelpWindow& hint, int top, int left) {
  OpenHint(ui, hint, top, left, 23, "Use number keys like", "a desktop calculator");
}

// With old 5 and largest 100, typed 7 gives 7, while 0 and 120 both give 5.
double KeptAmount(double typed, double old, double largest) {
  if (typed > largest) typed = 0;
  return typed == 0 ? old : typed;
}

}  // namespace sw
