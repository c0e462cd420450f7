#include "cards/card_screen.h"

#include <string_view>

#include "text/convert.h"
#include "widgets/card_form.h"
#include "workspace/file_info.h"
#include "cards/card_context.h"

namespace sw {

namespace {

// The field's text cut or padded to its width, so that a value too wide
// for its picture never spills over the panel's labels.
void PrintField(Console& con, CardField field, std::string_view text) {
  const PanelPlace& place = kPanelPlaces[field];
  con.PrintAt(place.row, place.column, FixedText(text, static_cast<size_t>(place.width)));
}

void BlankField(Console& con, CardField field) { PrintField(con, field, ""); }

}  // namespace

FormContext CardFormFor(const CardContext& p, CardFormKind kind) {
  return FormContext{p.ui, p.editor, p.defs, p.selection.manufacturer, kind};
}

void ShowCard(const CardContext& p, int position, int count) {
  if (position < 1 || position > p.cards.Count()) {  // nothing there to show
    ClearCard(p);
    return;
  }
  const CardRecord& card = p.cards.At(position);
  Console& con = p.con;
  con.SetColor(14, p.ui.Scheme().panelBackground);
  PrintField(con, kManufacturerField, card.manufacturer);
  PrintField(con, kNumberField, Picture(card.number, "###"));
  PrintField(con, kInitialField, card.initial);
  PrintField(con, kLastNameField, card.lastName);
  PrintField(con, kQuantityField, Picture(card.quantity, "##"));
  PrintField(con, kLowValueField, MoneyText(card.lowValue));
  PrintField(con, kHighValueField, MoneyText(card.highValue));
  PrintField(con, kUserField1, card.userFields[0]);
  PrintField(con, kUserField2, card.userFields[1]);
  PrintField(con, kUserField3, card.userFields[2]);
  ShowPositionAndCount(p.ui, position, count);
}

void ShowCurrentCard(const CardContext& p) { ShowCard(p, p.cards.current, p.cards.Count()); }

void ClearCard(const CardContext& p) {
  Console& con = p.con;
  con.SetColor(14, p.ui.Scheme().panelBackground);
  // In a file of one manufacturer every card carries its name: it stays.
  if (p.selection.IsMixed()) BlankField(con, kManufacturerField);
  for (int field = kNumberField; field < kCardFieldCount; ++field)
    BlankField(con, static_cast<CardField>(field));
  ShowPositionAndCount(p.ui, 0, 0);
}

}  // namespace sw
