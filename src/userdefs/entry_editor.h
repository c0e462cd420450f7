// The editing loop every user-definables screen shares: one entry at a time
// with the line field editor, moving between entries by the field number it
// changes, wrapping round from the last entry to the first and back.
#pragma once

#include <functional>
#include <span>
#include <string>

namespace sw {

struct UserDefsContext;

struct EntryPlace {
  int row;
  int column;
};

struct EntryLoop {
  std::span<std::string> entries = {};
  int firstField = 21;  // the field number of entries[0]
  int width = 12;
  // Where entry `index` (from 0) is edited.
  std::function<EntryPlace(int index)> place = nullptr;
  // True: an entry is stored cut or padded to the width; false: without
  // trailing blanks (the field names).
  bool fixedWidth = true;
  // Before each entry is edited, and after each one when the loop goes on.
  std::function<void(int index)> beforeEntry = nullptr;
  std::function<void()> afterEntry = nullptr;
};

// Edits the entries from the first until Tab or F10, which keep every
// change, or Esc, which puts back the whole list as it was when the loop
// began. Up from the first entry goes to the last; Down, or filling the
// last entry, goes to the first.
void EditEntries(const UserDefsContext& context, const EntryLoop& loop);

}  // namespace sw
