// The hint boxes beside a form, shared by the card form and the set form:
// red boxes with a darkened shadow over a saved area, the quantity hint and
// the calculator hint, and the rule for an amount typed into a form.
#pragma once

#include "screen/ui.h"

namespace sw {

// A help window beside a form: drawn over a saved area and closed by
// putting that area back, so nothing beneath it is redrawn.
class HelpWindow {
 public:
  HelpWindow(int left, int right, int top, int bottom)
      : left_(left), right_(right), top_(top), bottom_(bottom) {}

  bool IsOpen() const { return open_; }
  void Open(Ui& ui, const WindowSpec& window);
  void Close(Ui& ui);

 private:
  int left_, right_, top_, bottom_;
  ScreenSave save_;
  bool open_ = false;
};

// A hint box: `foreground` on red with a darkened shadow.
WindowSpec HintWindow(int top, int left, int bottom, int right, int foreground = 14);

// "Use: [+] or [-]" / "to change value" in a box with its top-left corner
// at (top, left); the area it covers is saved in `hint`.
void OpenQuantityHint(Ui& ui, HelpWindow& hint, int top, int left);
// "Use number keys like" / "a desktop calculator" likewise.
void OpenCalculatorHint(Ui& ui, HelpWindow& hint, int top, int left);

// The amount a form keeps after an entry: none or 0 keeps the old amount,
// and one above `largest` counts as none.
double KeptAmount(double typed, double old, double largest);

}  // namespace sw
