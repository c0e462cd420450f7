// The screens that change the user-definables in memory: the NAME/EDIT
// menu, the card-type and manufacturer editors, the window-data editors and
// the field names edited in place on the card panel. Each covers the screen
// as an overlay and restores it; none of them writes a file.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "workspace/after_command.h"

namespace sw {

struct UserDefsContext;
struct NameEditOptions;

// The two lists of the list editor, numbered as the pick lists name them.
enum class EditedList { kCardTypes = 1, kManufacturers = 2 };

// The NAME/EDIT User-Definables menu and whichever editor is chosen, fitted
// to the screen it opens over. The caller rewrites its row-24 help line
// afterwards. kRedisplay when the screen beneath was drawn again after the
// field names (the record is then shown again).
AfterCommand NameEditMenu(const UserDefsContext& context, const NameEditOptions& options);

// The card types (40 in a 10 by 4 grid) or the current set's manufacturers
// (52, 13 by 4). Restores the rows it covered. Also what ALT+E in the pick
// lists opens.
void EditList(const UserDefsContext& context, EditedList list);

// The 40 window-data entries of user field 1, 2 or 3. The caller saves and
// restores rows 3 to 21.
void EditWindowData(const UserDefsContext& context, int field);

// The three field names, edited where the card panel shows them (rows 18 to
// 20 from column 27) with a blinking arrow at column 25 of the one edited.
// The arrow of the last one edited stays for the caller to remove.
void EditFieldNames(const UserDefsContext& context);

// The help window over rows 3 to 6 that every editing screen opens; the
// field editor's INSERT/OVRSTR indicator sits on its lower edge.
void DrawEditingHelp(const UserDefsContext& context);

}  // namespace sw
