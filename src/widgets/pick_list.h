// The highlight-bar pick list behind almost every choice: a column of
// entries in an area the caller has framed, a bar moved by the cursor keys
// or by an entry's first letter, scrolling with a "more" sign under the
// list, and a few keys whose meaning depends on which list it is.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "screen/ui.h"
#include "widgets/editor_flags.h"

namespace sw {

// Which list it is; it decides the extra keys the list accepts.
enum class PickListRole {
  kPlain,
  kCardTypeSelection,      // ALT+E, ALT+L, ALT+P
  kManufacturerSelection,  // ALT+E, ALT+L, ALT+C, ALT+P
  kYearSelection,          // ALT+C, ALT+P
  kManufacturerList,       // ALT+E (Change File, sets workspace, report creation)
  kManufacturerField,      // a form field: Tab, F10, Left, Right, Backspace; Up leaves
  kUserFieldWindow,        // the same form keys; a chosen DATE$ becomes today's date
};

// Screens of other parts of the program that some lists open. An empty
// handler refuses its key.
struct PickListHandlers {
  std::function<void()> editList;          // ALT+E: edit the entries' list
  std::function<void()> loadSet;           // ALT+L: load another user-definables set
  std::function<void()> printViewReports;  // ALT+P, offered while reportIndexExists()
  std::function<bool()> reportIndexExists;
};

struct PickListSpec {
  std::vector<std::string> items;
  int topRow = 1;
  int bottomRow = 1;
  int leftColumn = 1;  // the bar's first cell; the entries start one column right
  int width = 1;       // of an entry; the bar is two cells wider
  int normalForeground = 7;
  int normalBackground = 0;
  int barForeground = 0;
  int barBackground = 7;
  PickListRole role = PickListRole::kPlain;
  // The workspace is being re-entered (Change File): no report keys.
  bool reentry = false;
  PickListHandlers handlers;
};

// Runs the list until a choice is made. Returns the bar's entry, the empty
// text (Esc), or one of the markers kReportMarker, kKeepMarker, kBackMarker.
// Sets flags.listDone; false means the list was edited or reloaded and the
// caller rebuilds the entries and calls again. Form lists also set the form
// flags. The entries stay on the screen.
std::string PickList(Ui& ui, EditorFlags& flags, const PickListSpec& list);

// A user-field value "DATE$" (any case, trailing blanks ignored) stands for
// today's date when it is picked.
bool IsDatePlaceholder(const std::string& entry);
// Today as mm/dd/yy, from the clock's MM-DD-YYYY.
std::string ShortDate(const std::string& today);

}  // namespace sw
