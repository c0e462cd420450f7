// The pick windows that offer the user-definable lists: card types,
// manufacturers, the values of a card's user fields and report search
// terms. Only these read the user-definable tables for a choice; callers
// receive texts (the item as held, with its trailing blanks).
#pragma once

#include <string>
#include <vector>

#include "screen/ui.h"
#include "data/userdefs_file.h"
#include "widgets/editor_flags.h"
#include "widgets/pick_list.h"

namespace sw {

// The first item of the user-field lists: free typing instead of a value.
inline constexpr const char* kTypeItem = "*> TYPE <*";
// The last item of the manufacturer selection: all manufacturers mixed.
inline constexpr const char* kMixedItem = "\xfe> Mixed <\xfe";

// What every pick window works with. The handlers serve the ALT keys of
// the selection lists (the list editor, the set loader, the report
// viewer); reentry (Change File is re-entering the workspace) turns the
// report keys off.
struct PickContext {
  Ui& ui;
  EditorFlags& flags;
  const UserDefinables& defs;
  PickListHandlers handlers = {};
  bool reentry = false;
};

enum class ManufacturerPick {
  kSelection = 1,  // the welcome screen's choice, with the Mixed item
  kList = 2,       // Change File, the sets workspace, report creation; Mixed item too
  kFormField = 3,  // the manufacturer field of a form, in a window of its own
};

enum class SearchField { kFirst = 1, kSecond = 2, kThird = 3, kAll = 4 };

// The 40 card types in the welcome screen's frame. flags.listDone false
// means the list was edited or another set loaded: build and call again.
std::string PickCardType(const PickContext& pick);

// The 52 manufacturers (and, outside form fields, the Mixed item).
std::string PickManufacturer(const PickContext& pick, ManufacturerPick mode);

// The value of a user field of the card form, whose position (8, 9 or 10)
// is fieldNumber; a chosen DATE$ comes back as today's mm/dd/yy. Advances
// fieldNumber by one, whatever was chosen.
std::string PickFieldValue(const PickContext& pick, int& fieldNumber);

// A report search term from one user field's list or all three. DATE$
// gives today's date; "*> TYPE <*" lets the user type the term. Esc gives
// the empty text and sets flags.cancelled.
std::string PickSearchTerm(const PickContext& pick, SearchField field);

// The typing dialog of a search term: up to maxLength characters at the
// row and column, the first in capitals. Enter on an empty text refuses;
// Esc gives the empty text.
std::string TypeText(Ui& ui, int foreground, int background, int maxLength, int row,
                     int column);

// The YEAR window of the year lists, twelve columns wide, its corner at
// top and left, its last row at bottom; the top edge drawn under the title.
void DrawYearWindow(Ui& ui, int top, int left, int bottom);
// The list of years inside that window (same corners), in its colours.
PickListSpec YearListIn(std::vector<std::string> years, int top, int left, int bottom);

}  // namespace sw
