// The one-line field editor behind every typed text and number: edits a
// text of bounded width in place, in insert or overstrike mode, and tells
// the form where to go next by changing the form's field number.
#pragma once

#include <string>

#include "screen/ui.h"
#include "widgets/editor_flags.h"

namespace sw {

struct FieldEdit {
  int row = 0;     // 0: the row the cursor stands on
  int column = 0;  // 0: the column the cursor stands on
  int width = 1;
  std::string text;     // in: the initial text; out: the edited text
  int fieldNumber = 1;  // in: this field; out: +1, -1, -2 or unchanged
  // Find and mass edit: a full field does not move on, and Enter on a
  // non-empty field ends the form.
  bool searchForm = false;
  // In a file of one manufacturer going back from field 2 skips field 1.
  bool fixedManufacturer = false;
  // Only the digits 0 to 9 may be typed; any other character is refused.
  bool digitsOnly = false;
};

// Edits `edit.text` at its place until a key leaves the field. Ends the form
// by clearing flags.formActive (Tab, F10, Enter in a search form) or cancels
// it (Esc: flags.cancelled, and the initial text is given back).
void EditField(Ui& ui, EditorFlags& flags, FieldEdit& edit);

}  // namespace sw
