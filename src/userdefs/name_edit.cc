#include "userdefs/name_edit.h"

#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/keys.h"
#include "text/cp437.h"
#include "userdefs/userdefs_context.h"
#include "workspace/contexts.h"
#include "workspace/workspace_screen.h"
#include "text/convert.h"
#include "data/userdefs_file.h"
#include "userdefs/entry_editor.h"

namespace sw {

namespace {

constexpr int kArrowColumn = 25;
constexpr int kNameColumn = 27;
constexpr int kFirstFieldNameRow = 18;
constexpr int kGridFirstField = 21;

// Waits for one of the choice letters or Esc; other keys are ignored
// silently. Extended keys are ignored whole, so that their scan codes
// never pass for letters.
char WaitForChoice(const UserDefsContext& p, std::string_view choices) {
  while (true) {
    std::string key = p.con.GetKey();
    if (key == key::kEscape) return key::kEscapeCode;
    if (key.size() != 1) continue;
    char c = UpperCase(key[0]);
    if (choices.find(c) != std::string_view::npos) return c;
  }
}


// One menu choice: its bracket (with a blank before it on the later menu
// lines), its key letter and the rest of its word.
struct Choice {
  std::string_view open;
  std::string_view letter;
  std::string_view rest;
};

// A line of choices at row 5, column 18; only the foreground changes.
void PrintChoices(const UserDefsContext& p, std::initializer_list<Choice> choices) {
  Console& con = p.con;
  con.Locate(5, 18);
  for (const Choice& choice : choices) {
    con.SetColor(p.ui.Scheme().dimForeground);
    con.Print(choice.open);
    con.SetColor(15);
    con.Print(choice.letter);
    con.SetColor(p.ui.Scheme().dimForeground);
    con.Print("]");
    con.SetColor(14);
    con.Print(choice.rest);
  }
}

// The menu window with its shadow covers columns 15 to 67 of rows 4 to 7.
constexpr int kMenuLeft = 15, kMenuRight = 67, kMenuTop = 4, kMenuBottom = 7;

void CloseMenu(const UserDefsContext& p, const ScreenSave& menu) {
  p.ui.RestoreRect(kMenuLeft, kMenuRight, kMenuTop, kMenuBottom, menu);
}

// ---- the list editors ----------------------------------------------------

struct ListLayout {
  std::string title;
  int bottomRow;  // of the list window
  int gridRows;   // 10 or 13
};

// The list window, its row of "~" and the grid labels: entry numbers right
// aligned in two columns and a colon, 17 columns apart.
void DrawListWindow(const UserDefsContext& p, const ListLayout& layout, int count) {
  Console& con = p.con;
  p.ui.DrawWindow({.top = 8, .left = 5, .bottom = layout.bottomRow, .right = 76,
                   .foreground = 15, .background = 1, .shadow = 17, .effect = 1,
                   .title = layout.title});
  con.PrintAt(9, 8, std::string(layout.title.size() - 4, '~'));
  con.SetColor(p.ui.Pick(11, 7), p.ui.Pick(1, 0));
  const int blocks = count / layout.gridRows;
  for (int row = 0; row < layout.gridRows; ++row) {
    std::string line;
    for (int block = 0; block < blocks; ++block) {
      std::string number = std::to_string(1 + row + block * layout.gridRows) + ":";
      std::string label = std::string(3 - number.size(), ' ') + number;
      line += block == 0 ? label : std::string(14, ' ') + label;
    }
    con.PrintAt(10 + row, 7, line);
  }
}

// Entry `index` (from 0) of a grid of `gridRows` rows, filled column by column.
EntryPlace GridCell(int index, int gridRows) {
  return {10 + index % gridRows, 11 + 17 * (index / gridRows)};
}

// The list window with every entry in its cell, then the editing loop.
void EditGrid(const UserDefsContext& p, const ListLayout& layout, std::span<std::string> entries,
              int width) {
  const int count = static_cast<int>(entries.size());
  DrawListWindow(p, layout, count);
  p.con.SetColor(14, p.ui.Pick(1, 0));
  for (int index = 0; index < count; ++index) {
    EntryPlace cell = GridCell(index, layout.gridRows);
    p.con.PrintAt(cell.row, cell.column,
            FixedText(TrimRight(entries[static_cast<size_t>(index)]), static_cast<size_t>(width)));
  }
  EditEntries(p, {.entries = entries,
                  .firstField = kGridFirstField,
                  .width = width,
                  .place = [&layout](int index) { return GridCell(index, layout.gridRows); }});
}

// ---- the field names -------------------------------------------------------

int FieldNameRow(int index) { return kFirstFieldNameRow + index; }

// The blinking arrow that points at the name being edited.
void PrintArrow(const UserDefsContext& p, int row) {
  p.con.SetColor(31, p.ui.Scheme().statusBackground);
  p.con.PrintAt(row, kArrowColumn, std::string(1, glyph::kRightArrow));
}

void ClearFieldNameArrows(const UserDefsContext& p) {
  p.con.SetColor(15, p.ui.Scheme().statusBackground);
  for (int index = 0; index < 3; ++index) p.con.PrintAt(FieldNameRow(index), kArrowColumn, " ");
}

// Where the card panel is on the screen the names are edited in it.
void NameFieldsOnCardScreen(const UserDefsContext& p) {
  ScreenSave top = p.ui.SaveRows(3, 7);
  DrawEditingHelp(p);
  p.ui.ChoiceTones();
  EditFieldNames(p);
  ClearFieldNameArrows(p);
  p.ui.RestoreRows(3, 7, top);
  ShowFieldNames(p);
}

// Elsewhere a card panel is shown over the screen for the names, and the
// screen is brought back afterwards.
AfterCommand NameFieldsOverScreen(const UserDefsContext& p, const std::function<void()>& redraw) {
  ScreenSave top = p.ui.SaveRect(1, 80, 3, 7);
  DrawEditingHelp(p);
  p.ui.ClearStatusRow(15);
  p.ui.WipeBox();
  DrawCardPanel(p);
  p.ui.ChoiceTones();
  EditFieldNames(p);
  p.ui.RestoreRect(1, 80, 3, 7, top);
  p.ui.WipeBox();
  if (redraw) redraw();
  return AfterCommand::kRedisplay;
}

// The window-data choice line: field 1, 2 or 3.
void ChooseWindowData(const UserDefsContext& p, const NameEditOptions& options,
                      const ScreenSave& menu) {
  PrintChoices(p, {{" [", "1", "st Field     "}, {"[", "2", "nd Field     "},
                   {"[", "3", "rd Field "}});
  p.ui.ChoiceTones();
  char choice = WaitForChoice(p, "123");
  CloseMenu(p, menu);
  if (choice == key::kEscapeCode) {
    if (options.cancelTonesOnFieldChoice) p.ui.CancelTones();
    return;
  }
  p.ui.ChoiceTones();
  ScreenSave rows = p.ui.SaveRows(3, 21);
  DrawEditingHelp(p);
  EditWindowData(p, choice - '0');
  p.ui.RestoreRows(3, 21, rows);
}

// The second menu line: name the fields or edit their window data.
AfterCommand ChooseFieldsTask(const UserDefsContext& p, const NameEditOptions& options,
                              const ScreenSave& menu) {
  PrintChoices(p, {{" [", "N", "ame Fields     "}, {"[", "E", "dit Field Window Data  "}});
  switch (WaitForChoice(p, "NE")) {
    case 'N':
      CloseMenu(p, menu);
      if (options.redrawAfterFieldNames)
        return NameFieldsOverScreen(p, options.redrawAfterFieldNames);
      NameFieldsOnCardScreen(p);
      return AfterCommand::kStay;
    case 'E': ChooseWindowData(p, options, menu); return AfterCommand::kStay;
    default:
      p.ui.CancelTones();
      CloseMenu(p, menu);
      return AfterCommand::kStay;
  }
}

}  // namespace

void DrawEditingHelp(const UserDefsContext& p) {
  Console& con = p.con;
  p.ui.DrawWindow({.top = 3, .left = 4, .bottom = 6, .right = 77, .foreground = 15,
                   .background = 4, .shadow = 16, .effect = 2,
                   .title = " Editing User-Definables "});
  con.SetColor(14);
  con.PrintAt(4, 6,
          "Use [\x19], [\x18], [\x1b], [\x1a], [Home], [End], [BkSp], [Del], [ENTER], & [Ins]");
  con.PrintAt(5, 6, "for editing & moving between fields.  Press [TAB] or [F10] when done.");
  p.ui.DrawCancelGroup(6, 59);
}

AfterCommand NameEditMenu(const UserDefsContext& p, const NameEditOptions& options) {
  ScreenSave menu = p.ui.SaveRect(kMenuLeft, kMenuRight, kMenuTop, kMenuBottom);
  p.ui.ClearStatusRow(15);
  p.ui.DrawWindow({.top = 4, .left = 15, .bottom = 6, .right = 65, .foreground = 15,
                   .background = 4, .shadow = 16, .effect = 1,
                   .title = " NAME/EDIT User-Definables "});
  PrintChoices(p, {{"[", "C", "ard-Types     "}, {"[", "F", "ields     "},
                   {"[", "M", "anufacturers "}});
  p.ui.DrawCancelGroup(6, 47);
  p.ui.ChoiceTones();
  char choice = WaitForChoice(p, "CFM");
  if (choice != key::kEscapeCode) p.ui.ChoiceTones();
  switch (choice) {
    case 'C':
      CloseMenu(p, menu);
      EditList(p, EditedList::kCardTypes);
      return AfterCommand::kStay;
    case 'M':
      CloseMenu(p, menu);
      EditList(p, EditedList::kManufacturers);
      return AfterCommand::kStay;
    case 'F': return ChooseFieldsTask(p, options, menu);
    default:
      p.ui.CancelTones();
      CloseMenu(p, menu);
      return AfterCommand::kStay;
  }
}

void EditList(const UserDefsContext& p, EditedList list) {
  const bool cardTypes = list == EditedList::kCardTypes;
  const int lastRow = cardTypes ? 21 : 24;
  ScreenSave rows = p.ui.SaveRows(3, lastRow);
  DrawEditingHelp(p);
  if (cardTypes)
    EditGrid(p, {" Card-Types [CT] (Baseball, Etc.) ", 20, 10}, p.defs.cardTypes, kCardTypeWidth);
  else
    EditGrid(p, {" MANUFACTURERS ", 23, 13}, p.defs.manufacturers, kManufacturerWidth);
  p.ui.RestoreRows(3, lastRow, rows);
}

void EditWindowData(const UserDefsContext& p, int field) {
  static constexpr const char* kTitles[] = {" 1st Field Window Data ", " 2nd Field Window Data ",
                                            " 3rd Field Window Data "};
  if (field < 1 || field > 3) return;
  std::span<std::string> entries = p.defs.windowData[static_cast<size_t>(field - 1)];
  EditGrid(p, {kTitles[field - 1], 20, 10}, entries, kWindowDataWidth);
}

void EditFieldNames(const UserDefsContext& p) {
  EditEntries(p, {.entries = p.defs.fieldNames,
                  .firstField = 2,
                  .width = kFieldNameWidth,
                  .place = [](int index) { return EntryPlace{FieldNameRow(index), kNameColumn}; },
                  .fixedWidth = false,
                  .beforeEntry = [&p](int index) { PrintArrow(p, FieldNameRow(index)); },
                  .afterEntry = [&p] { ClearFieldNameArrows(p); }});
}


}  // namespace sw
