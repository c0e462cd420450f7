// The open file's total value in the File Info panel (row 13, columns 69
// to 76), left-aligned with two decimals.
#pragma once

#include "console/ui.h"

namespace sw {

// Stores newTotal as the shared total (a negative total as 0) and shows it;
// from 99999.995 on, which would need six digits, it shows "-----.--".
void ShowTotal(Ui& ui, double& sharedTotal, double newTotal);

}  // namespace sw
