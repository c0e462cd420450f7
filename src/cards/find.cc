/*
 * Finds the next card that agrees with one field of a search form. FindCard blanks the card, lets
 * the user fill in the form and passes the keys and the field it ended on to FindMatching. Matches
 * decides for a single card, and only the field in search.field counts, even if others were filled
 * in.
 */
#include "cards/find.h"

#include "cards/card_context.h"
#include "workspace/command_window.h"
#include "workspace/record_commands.h"
#include "workspace/workspace_screen.h"
#include "cards/card_screen.h"
#include "text/convert.h"
#include "widgets/card_form.h"

namespace sw {

namespace {

// The text of a card's field for form fields 1, 3, 4 and 8 to 10, or null
// for the fields that hold numbers.
const std::string* TextField(const CardRecord& card, int field) {
  switch (field) {
    case kFormManufacturer: return &card.manufacturer;
    case kFormInitial: return &card.initial;
    case kFormLastName: return &card.lastName;
    case kFormUserField1:
    case kFormUserField2:
    case kFormUserField3:
      // The user fields are numbered in a row, so form field 9 becomes index 1.
      return &card.userFields[static_cast<size_t>(field - kFormUserField1)];
    default: return nullptr;
  }
}

std::string Criterion(const std::string& text) { return UpperCase(TrimRight(text)); }

// The criterion must begin somewhere inside the field's trimmed text, so an
// empty criterion matches any field that is not blank.
bool Contains(const std::string& field, const std::string& criterion) {
  // With criterion "OK", the field "ROOKIE" matches at start 2. Near the end of the field compare
  // sees fewer characters than the criterion has, which simply counts as unequal.
  for (size_t start = 0; start < field.size(); ++start)
    if (field.compare(start, criterion.size(), criterion) == 0) return true;
  return false;
}

}  // namespace

bool SearchIsBlank(const CardRecord& keys) {
  for (int field : {kFormManufacturer, kFormInitial, kFormLastName, kFormUserField1,
                    kFormUserField2, kFormUserField3})
    if (!Criterion(*TextField(keys, field)).empty()) return false;
  return keys.number == 0 && keys.quantity == 0 && keys.lowValue == 0 && keys.highValue == 0;
}

bool Matches(const CardRecord& card, const CardSearch& search) {
  const CardRecord& keys = search.keys;
  if (const std::string* text = TextField(card, search.field))
    return Contains(Criterion(*text), Criterion(*TextField(keys, search.field)));
  switch (search.field) {
    case kFormNumber: return card.number == keys.number;
    case kFormQuantity: return card.quantity == keys.quantity;
    case kFormLowValue: return card.lowValue == keys.lowValue;
    // Fields not named above end up here, so a new numeric field needs its own case.
    default: return card.highValue == keys.highValue;
  }
}

int FindCard(const CardContext& p, int current) {
  CardSearch search;
  ClearCard(p);
  EditCard(CardFormFor(p, CardFormKind::kSearch), search.keys, search.field);
  // A blank form counts as a cancel, so the caller can tell this 0 from a search that found
  // nothing.
  if (p.editor.cancelled || SearchIsBlank(search.keys)) {
    p.editor.cancelled = true;
    return 0;
  }
  ShowBusy(p.ui, 6, 31, "  Searching.... ");
  return FindMatching(p.cards, search, current);
}

AfterCommand FindCardCommand(const CardContext& p) {
  return FindCommand(p, p.cards, kCardWorkspaceRules, FindCard);
}

}  // namespace sw
