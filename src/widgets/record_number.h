// The record-number entry of the print options: up to a few digits typed
// in a red window, Enter to accept, Esc to cancel.
#pragma once

#include <string>

#include "screen/ui.h"
#include "widgets/editor_flags.h"

namespace sw {

// The digits typed at the place (colour 15 on 4, monochrome 15 on 0), or
// the empty text with flags.cancelled after Esc. Enter on no digits and
// every other key beep.
std::string EnterRecordNumber(Ui& ui, EditorFlags& flags, int row, int column, int width = 3);

}  // namespace sw
