// Screen pieces the report screens share: saved areas, their windows, the
// tones, the row-24 waits and answers.
#pragma once

#include <string>
#include <string_view>

#include "screen/ui.h"

// The pieces live in a namespace of their own, so that their plain names
// meet no other screen's helpers.
namespace sw::reporting {

// The documentation the report messages point the user to.
inline constexpr const char* kManualFile = "MANUAL.md";

// A rectangle of the screen saved before a window covers it.
class SavedArea {
 public:
  SavedArea(Ui& ui, int left, int right, int top, int bottom)
      : left_(left), right_(right), top_(top), bottom_(bottom),
        save_(ui.SaveRect(left, right, top, bottom)) {}
  void Restore(Ui& ui) const { ui.RestoreRect(left_, right_, top_, bottom_, save_); }

 private:
  int left_, right_, top_, bottom_;
  ScreenSave save_;
};

// A report window: frame style 0, character set 0, the darkened shadow.
void OpenReportWindow(Ui& ui, int top, int left, int bottom, int right, int foreground,
                      int background, int effect, std::string title = {});

// Blanks `width` cells from `column` on each row from first to last in
// `foreground` on the status background.
void BlankStatusRows(Ui& ui, int first, int last, int column, int width);


// Shows the thin cursor, waits for one key and clears row 24.
void WaitAnyKey(Ui& ui);
// Waits for one of `letters` (either case) or Esc and returns the capital
// letter or 27. Other keys are ignored, or refused when `refuseOthers`.
char WaitForAnswer(Ui& ui, std::string_view letters, bool refuseOthers = false);
// True when a key is waiting and it is Esc; any other waiting key is dropped.
bool EscWaiting(Console& con);

}  // namespace sw::reporting
