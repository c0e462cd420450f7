// The card form: edits one card in place on the card panel, field by
// field, for adding, editing, finding and mass editing, with the help
// windows beside the panel. Also the quantity changer and the
// calculator-style money entry, which other forms share.
#pragma once

#include <array>
#include <string>

#include "screen/ui.h"
#include "data/card_file.h"
#include "data/userdefs_file.h"
#include "widgets/editor_flags.h"

namespace sw {

class CardNames;

// The form's fields, numbered as the editors move between them.
enum CardFormField {
  kFormManufacturer = 1,
  kFormNumber = 2,
  kFormInitial = 3,
  kFormLastName = 4,
  kFormQuantity = 5,
  kFormLowValue = 6,
  kFormHighValue = 7,
  kFormUserField1 = 8,
  kFormUserField2 = 9,
  kFormUserField3 = 10,
};

// Where each field stands on the card panel (row, column, width), by
// field number less one; the panel shows the card at the same places.
struct PanelPlace {
  int row;
  int column;
  int width;
};
inline constexpr std::array<PanelPlace, 10> kPanelPlaces = {{
    {10, 41, 12},
    {11, 36, 3},
    {12, 36, 2},
    {13, 36, 16},
    {14, 46, 2},
    {15, 40, 8},
    {16, 40, 8},
    {18, 41, 10},
    {19, 41, 10},
    {20, 41, 10},
}};

enum class CardFormKind {
  kEntry,   // adding and editing a card
  kSearch,  // find: Enter on a filled field ends the form; user fields are typed
  kPrices,  // mass edit: a search form of the LO $ and HI $ fields only
};

struct FormContext {
  Ui& ui;
  EditorFlags& flags;
  const UserDefinables& defs;
  // The selection's manufacturer; empty for a mixed file, whose cards each
  // carry their own.
  std::string fileManufacturer;
  CardFormKind kind = CardFormKind::kEntry;
  // The checklists that name a card by its number as the cursor leaves the
  // number (the ADD form); none elsewhere.
  CardNames* names = nullptr;

  bool MixedFile() const { return fileManufacturer.empty(); }
  bool SearchForm() const { return kind != CardFormKind::kEntry; }
};

// Runs the form on `card` from `fieldNumber` until Tab, F10, Esc (or Enter
// on a filled field of a search form). On Esc flags.cancelled is set and
// the card is as it was; fieldNumber is the field the form stopped on.
void EditCard(const FormContext& form, CardRecord& card, int& fieldNumber);

// Where the quantity changer shows the number: its digits end one column
// before the cursor.
struct QuantityPlace {
  int row = 14;
  int cursorColumn = 48;
};

// Raises and lowers a quantity (0 to 99, wrapping) with "+" and "-" until a
// key leaves the field; returns it as text without blanks.
std::string ChangeQuantity(Ui& ui, EditorFlags& flags, int quantity, int& fieldNumber,
                           bool searchForm, QuantityPlace place = {});

// A calculator-style amount entry at the cursor, at most 5 digits before
// the point: after the fifth digit the point comes by itself, and without a
// typed point the last two digits are the cents ("1234" is 12.34). Returns
// the amount as text ("   12.34"), or the empty text when nothing was
// typed; a full field in an entry form moves on with what was typed.
std::string EditMoney(Ui& ui, EditorFlags& flags, int& fieldNumber, bool searchForm);

}  // namespace sw
