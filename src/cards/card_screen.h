// One card in the card panel and the card form set up for this file: its values at their places and the Record and
// Total values of the File Info panel.
#pragma once

#include "widgets/card_form.h"

namespace sw {

struct CardContext;

// The card form for this file: the selection's manufacturer decides
// whether field 1 is fixed.
FormContext CardFormFor(const CardContext& context, CardFormKind kind);

// The card's fields in the order of the panel (places: kPanelPlaces of the
// card form, which edits them where they are shown).
enum CardField {
  kManufacturerField,
  kNumberField,
  kInitialField,
  kLastNameField,
  kQuantityField,
  kLowValueField,
  kHighValueField,
  kUserField1,
  kUserField2,
  kUserField3,
  kCardFieldCount
};

// The card at a position, and the Record and Total values.
void ShowCard(const CardContext& context, int position, int count);
// Blanks the card fields for a new card or a search form.
void ClearCard(const CardContext& context);
// The card at the (wrapped) current position, or blank fields in an
// empty file.
void ShowCurrentCard(const CardContext& context);

}  // namespace sw
