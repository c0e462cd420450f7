/*
 * Offers card types, manufacturers and user-field values in pick lists at fixed screen places, and
 * takes a typed search term where no entry fits. Entries are copied from the user definables,
 * joined with a position, colours and a role, and handed to PickList by one helper. The form's
 * manufacturer field and the search draw their own window and put back what lay beneath; the other
 * lists are written straight onto the screen, so their frame must already stand. Callers get
 * PickList's markers and Esc's empty text as well as entries. The year window and its list are
 * only prepared here; the caller runs them.
 */
#include "widgets/pick_windows.h"

#include <algorithm>
#include <vector>

#include "text/convert.h"
#include "platform/keys.h"

namespace sw {

namespace {

using Items = std::vector<std::string>;

template <typename List>
void Append(Items& items, const List& list) {
  items.insert(items.end(), std::begin(list), std::end(list));
}

// "*> TYPE <*" and then the window data of the given user fields (1 to 3).
Items FieldValueItems(const UserDefinables& defs, int firstField, int lastField) {
  Items items{kTypeItem};
  for (int field = firstField; field <= lastField; ++field)
    Append(items, defs.windowData[static_cast<size_t>(field - 1)]);
  return items;
}

Items ManufacturerItems(const UserDefinables& defs, bool withMixed) {
  Items items;
  Append(items, defs.manufacturers);
  if (withMixed) items.emplace_back(kMixedItem);
  return items;
}

// Filled by position in the calls below, so the order of these members must not change: {10, 17,
// 47, 12, ...} means rows 10 to 17, bar from column 47, entries 12 wide.
struct Placement {
  int topRow, bottomRow, leftColumn, width;
  int normalForeground, normalBackground, barForeground, barBackground;
  PickListRole role;
};

std::string RunList(const PickContext& pick, Items items, const Placement& at) {
  PickListSpec list;
  list.items = std::move(items);
  list.topRow = at.topRow;
  list.bottomRow = at.bottomRow;
  list.leftColumn = at.leftColumn;
  list.width = at.width;
  list.normalForeground = at.normalForeground;
  list.normalBackground = at.normalBackground;
  list.barForeground = at.barForeground;
  list.barBackground = at.barBackground;
  list.role = at.role;
  list.reentry = pick.reentry;
  list.handlers = pick.handlers;
  return PickList(pick.ui, pick.flags, list);
}



// Draws a window with the darkened shadow and returns what was under the
// cells it covers, its shadow included (two columns right, one row down).
ScreenSave DrawShadowedWindow(Ui& ui, const WindowSpec& window) {
  ScreenSave under = ui.SaveRect(window.left, window.right + 2, window.top, window.bottom + 1);
  ui.DrawWindow(window);
  return under;
}

// Puts back what DrawShadowedWindow saved under the same window.
void RestoreUnderWindow(Ui& ui, const WindowSpec& window, const ScreenSave& under) {
  ui.RestoreRect(window.left, window.right + 2, window.top, window.bottom + 1, under);
}

// The manufacturer field of a form: its own small window beside the panel.
std::string PickManufacturerInWindow(const PickContext& pick) {
  Ui& ui = pick.ui;
  const WindowSpec window{.top = 4, .left = 49, .bottom = 13, .right = 66, .foreground = 15,
                          .background = 2, .shadow = 17, .title = " Manufacturer "};
  // PickList leaves its entries on the screen, so the area is saved before drawing and put back
  // after the list ends, whichever key ended it.
  ScreenSave under = DrawShadowedWindow(ui, window);
  ui.console().Locate(5, 50);
  ui.console().Print(std::string(16, static_cast<char>(223)));
  // The bar covers columns 51 to 64 (width 12 plus 2), inside the frame at 49 and 66. A list that
  // fills rows 6 to 12 puts its "more" sign on row 13, the frame's lower edge.
  std::string choice = RunList(pick, ManufacturerItems(pick.defs, false),
                               {6, 12, 51, 12, 0, 2, 15, 5, PickListRole::kManufacturerField});
  RestoreUnderWindow(ui, window, under);
  return choice;
}

struct SearchTexts {
  const char* title;
  const char* prompt;
};

SearchTexts TextsFor(SearchField field) {
  switch (field) {
    case SearchField::kFirst: return {"\xfe 1st Field ", "Search 1st Field for:           "};
    case SearchField::kSecond: return {"\xfe 2nd Field ", "Search 2nd Field for:            "};
    case SearchField::kThird: return {"\xfe 3rd Field ", "Search 3rd Field for:            "};
    case SearchField::kAll: break;
  }
  return {" ALL Fields ", "Search ALL Fields for            "};
}

// The search term typed instead of picked, in a small window over row 20.
std::string TypeSearchTerm(Ui& ui, const char* prompt) {
  Console& con = ui.console();
  ui.EntryTones();
  ui.StatusMessage("Please type what you wish to look for.");
  const WindowSpec window{.top = 19, .left = 23, .bottom = 21, .right = 58, .foreground = 0,
                          .background = 4, .shadow = 17, .title = ""};
  ScreenSave under = DrawShadowedWindow(ui, window);
  con.SetColor(14);
  con.Locate(20, 25);
  con.Print(prompt);
  // The prompt's words end at column 45, so the ten typed cells, 47 to 56, lie on its trailing
  // blanks. A term of blanks only is trimmed to the empty text, the same result as Esc.
  std::string term = TrimRight(TypeText(ui, 15, 4, 10, 20, 47));
  // TypeText returns with the cursor still shown.
  con.HideCursor();
  RestoreUnderWindow(ui, window, under);
  return term;
}

}  // namespace

std::string PickCardType(const PickContext& pick) {
  // Copied afresh at each call: after ALT+E or ALT+L the list returns with flags.listDone false,
  // and the caller calls again to show the changed entries.
  Items items;
  Append(items, pick.defs.cardTypes);
  return RunList(pick, std::move(items),
                 {10, 17, 47, 12, 14, 4, 11, 1, PickListRole::kCardTypeSelection});
}

std::string PickManufacturer(const PickContext& pick, ManufacturerPick mode) {
  switch (mode) {
    case ManufacturerPick::kSelection:
      return RunList(pick, ManufacturerItems(pick.defs, true),
                     {11, 18, 45, 12, 15, 5, 1, 7, PickListRole::kManufacturerSelection});
    case ManufacturerPick::kList:
      return RunList(pick, ManufacturerItems(pick.defs, true),
                     {11, 18, 34, 12, 14, 1, 15, 4, PickListRole::kManufacturerList});
    case ManufacturerPick::kFormField: break;
  }
  return PickManufacturerInWindow(pick);
}

std::string PickFieldValue(const PickContext& pick, int& fieldNumber) {
  // Form fields 8, 9 and 10 show the values of user fields 1, 2 and 3; numbers outside that range
  // are held to the nearest of them.
  int field = std::clamp(fieldNumber - 7, 1, 3);
  std::string choice = RunList(pick, FieldValueItems(pick.defs, field, field),
                               {16, 22, 55, 10, 14, 4, 1, 7, PickListRole::kUserFieldWindow});
  // Counts up however the list ended, also for the back marker and Esc, so the caller has to look
  // at the returned text before relying on the new number.
  ++fieldNumber;
  return choice;
}

std::string PickSearchTerm(const PickContext& pick, SearchField field) {
  Ui& ui = pick.ui;
  // The enumerator's value serves as the user field's number, so kFirst to kThird must stay 1 to
  // 3; for kAll it is not used.
  int number = static_cast<int>(field);
  Items items = field == SearchField::kAll ? FieldValueItems(pick.defs, 1, 3)
                                           : FieldValueItems(pick.defs, number, number);
  SearchTexts texts = TextsFor(field);
  // The plain list never touches this flag, so one left set by an earlier form would look like an
  // Esc here.
  pick.flags.cancelled = false;

  const WindowSpec window{.top = 12, .left = 33, .bottom = 22, .right = 48, .foreground = 15,
                          .background = 4, .shadow = 17, .effect = 2, .title = texts.title};
  ScreenSave under = DrawShadowedWindow(ui, window);
  ui.EntryTones();
  ui.console().SetColor(15, ui.Scheme().statusBackground);
  ui.CenterText(24, "Move highlight bar to your choice & press [ENTER].  Press [ESC] to cancel.");
  std::string term = RunList(pick, std::move(items),
                             {13, 21, 35, 10, 14, 4, 11, 1, PickListRole::kPlain});
  // Closed before the typing window opens: the two overlap on rows 19 to 21, and that window would
  // otherwise save and put back parts of this one.
  RestoreUnderWindow(ui, window, under);

  // A plain list does not flag its Esc; the report creation reads the flag.
  if (term.empty()) {
    pick.flags.cancelled = true;
    return term;
  }
  // PickList turns DATE$ into a date only for the user-field window's role, so the plain list's
  // choice is converted here.
  if (IsDatePlaceholder(term)) return ShortDate(ui.console().clock().Today());
  if (term == kTypeItem) return TypeSearchTerm(ui, texts.prompt);
  return term;
}

// Enter is refused while nothing is typed, so an empty result means Esc. The text is not trimmed,
// and what was typed stays on the screen.
std::string TypeText(Ui& ui, int foreground, int background, int maxLength, int row,
                     int column) {
  Console& con = ui.console();
  if (!ui.IsColorDisplay()) {
    foreground = 15;
    background = 0;
  }
  con.SetColor(foreground, background);
  con.HideCursor();
  con.Locate(row, column);
  con.Print(std::string(static_cast<size_t>(std::max(maxLength, 0)), ' '));
  con.Locate(row, column);
  con.ShowCursor(5, 7);

  std::string text;
  for (;;) {
    std::string key = con.GetKey();
    int length = static_cast<int>(text.size());
    // Extended keys are longer than one character and become 0, which falls through to the
    // refusing beep.
    unsigned char c = key.size() == 1 ? static_cast<unsigned char>(key[0]) : 0;
    // Changed from the DOS program: the code-page-437 letters and signs from
    // 128 on can be typed too; "{" to "~" and 127 are still refused.
    if (key.size() == 1 && ((c >= 32 && c <= 122) || (c >= 128 && c <= 254))) {
      if (length >= maxLength) {
        ui.RefuseBeep();
        continue;
      }
      // Only the first character is capitalised, also when the field was emptied by Backspace and
      // typing starts again.
      text.push_back(text.empty() ? UpperCase(key[0]) : key[0]);
      con.Locate(row, column + length);
      con.Print(text.substr(text.size() - 1));
      con.Locate(row, column + length + 1);
    } else if (c == '\b') {
      if (text.empty()) {
        ui.RefuseBeep();
        continue;
      }
      // `length` still counts the removed character: with 3 typed from column 47, the blank goes
      // to column 49 and the cursor returns there.
      text.pop_back();
      con.Locate(row, column + length - 1);
      con.Print(" ");
      con.Locate(row, column + length - 1);
    } else if (c == '\r') {
      if (!text.empty()) return text;
      ui.RefuseBeep();
    } else if (c == key::kEscapeCode) {
      ui.CancelTones();
      return "";
    } else {
      ui.RefuseBeep();
    }
  }
}

// Saves nothing beneath the window, so clearing it away is left to the caller.
void DrawYearWindow(Ui& ui, int top, int left, int bottom) {
  WindowSpec window{.top = top, .left = left, .bottom = bottom, .right = left + 11,
                    .foreground = 11, .background = 1, .shadow = 17, .effect = 3,
                    .title = "\xfe YEAR \xfe"};
  ui.DrawWindow(window);
  Console& con = ui.console();
  con.SetColor(ui.Pick(11, 15), ui.Pick(1, 0));
  con.Locate(top + 1, left + 1);
  con.Print(std::string(10, static_cast<char>(223)));
}

// Takes the same top, left and bottom as DrawYearWindow. The list starts below the title band and
// ends above the lower edge: top 5 and bottom 15 give rows 7 to 14. The role stays plain and the
// handlers empty unless the caller fills them in before running the list.
PickListSpec YearListIn(std::vector<std::string> years, int top, int left, int bottom) {
  PickListSpec list;
  list.items = std::move(years);
  list.topRow = top + 2;
  list.bottomRow = bottom - 1;
  list.leftColumn = left + 2;
  list.width = 6;
  list.normalForeground = 14;
  list.normalBackground = 1;
  list.barForeground = 15;
  list.barBackground = 4;
  return list;
}

}  // namespace sw
