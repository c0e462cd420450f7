// The user-definable set screen: the nine sets with their memos, loading
// another set by its digit and editing the memos.
#pragma once

namespace sw {

struct UserDefsContext;

// Opens over rows 2 to 20 (ALT+L in the card workspace and the selection
// lists). A digit writes the current set back to its own file and makes
// that set current; ALT+E edits the memos, which reach USERDEFS.MEM as soon
// as the editing ends with Tab or F10. Returns after a load, Esc, or a
// missing file, with the screen as it was; the caller shows the field names
// and its help line again.
void UserSetScreen(const UserDefsContext& context);

}  // namespace sw
