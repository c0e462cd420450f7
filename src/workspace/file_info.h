// The values of the File Info panel: the open file's total value (row 13,
// columns 69 to 76, left-aligned with two decimals) and the position and
// count of the record on screen.
#pragma once

#include "screen/ui.h"

namespace sw {

// Stores newTotal as the shared total (a negative total as 0) and shows it;
// from 99999.995 on, which would need six digits, it shows "-----.--".
void ShowTotal(Ui& ui, double& sharedTotal, double newTotal);

// The position (row 11) and the count (row 12) at column 69, in 15 on the
// panel background, each followed by two blanks.
void ShowPositionAndCount(Ui& ui, int position, int count);

}  // namespace sw
