// The screens of Change FILE that both workspaces share: the "Change
// Which?" window, the manufacturer window with its title line, and the
// prompt under a pick list. What each choice then does is the workspace's.
#pragma once

#include <string>
#include <vector>

#include "workspace/workspace_rules.h"

namespace sw {

struct WorkspaceContext;
class Ui;

// One line of the "Change Which?" window: "[M]anufacturer Only".
struct ChangeChoice {
  const char* letter;
  const char* words;
};

// WipeBox, the pick tones and the window with its choices two rows apart
// from row 13, and "Press [ESC] to Cancel" on row 24.
void DrawChangeWhich(Ui& ui, const std::vector<ChangeChoice>& choices);

// WipeBox, "Current Manufacturer: " and the open file's manufacturer (or
// MIXED) on row 8, and the empty manufacturer window of rows 9 to 22.
void DrawManufacturerWindow(const WorkspaceContext& workspace, const ManufacturerWindow& style);

// Row 24 cleared, the pick tones and the prompt of the lists.
void ShowPickPrompt(Ui& ui);

}  // namespace sw
