/*
 * Runs a key loop over a field number that counts from 1 and indexes the caller's places. Each
 * turn wraps the number before using it, so the key branches may step outside the range. places
 * must reach the first selectable field: one entry, or two with a fixed manufacturer.
 */
#include "widgets/sort_field.h"

#include <string>

namespace sw {

namespace {

constexpr int kEscCode = 27;
constexpr int kEnterCode = 13;
constexpr int kChooseCode = 68;  // F10, or a typed D
constexpr int kUpCode = 72;      // Up, or a typed H
constexpr int kDownCode = 80;    // Down, or a typed P

}  // namespace

int SelectSortField(Ui& ui, EditorFlags& flags, std::span<const SortFieldPlace> places,
                    bool fixedManufacturer) {
  Console& con = ui.console();
  const int lastField = static_cast<int>(places.size());
  const int firstField = fixedManufacturer ? 2 : 1;
  flags.cancelled = false;
  int field = firstField;
  ui.ChoiceTones();
  con.ShowCursor(0, 7);
  while (true) {
    if (field > lastField) field = firstField;
    if (field < 1) field = lastField;
    const SortFieldPlace& place = places[static_cast<size_t>(field - 1)];
    con.Locate(place.row, place.column);
    std::string key = con.GetKey();
    const int code = static_cast<unsigned char>(key.size() == 2 ? key[1] : key[0]);
    if (code == kEscCode) break;
    if (code == kChooseCode) {
      con.HideCursor();
      return field;
    }
    // With field 1 barred, Up from field 2 subtracts 2, and the resulting 0 wraps to the last
    // field.
    if (code == kEnterCode || code == kDownCode)
      ++field;
    else if (code == kUpCode)
      field -= (field == 2 && fixedManufacturer) ? 2 : 1;
    else
      ui.RefuseBeep();
  }
  ui.CancelTones();
  flags.cancelled = true;
  con.HideCursor();
  return 0;
}

}  // namespace sw
