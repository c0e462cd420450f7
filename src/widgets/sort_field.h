// The field chooser of the SORT commands: a block cursor that the user moves
// over the fields of a card or set form.
#pragma once

#include <span>

#include "screen/ui.h"
#include "widgets/editor_flags.h"

namespace sw {

// Where the chooser's cursor stands for a field.
struct SortFieldPlace {
  int row;
  int column;
};

// Lets the user point at one of places.size() fields: Enter and Down go on,
// Up goes back, F10 chooses, Esc cancels. Only the key's code counts, so a
// typed D, H or P acts as F10, Up or Down. With a fixed manufacturer field
// 1 cannot be chosen. Returns the field number, or 0 with flags.cancelled.
int SelectSortField(Ui& ui, EditorFlags& flags, std::span<const SortFieldPlace> places,
                    bool fixedManufacturer);

}  // namespace sw
