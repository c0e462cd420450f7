// The card workspace screen: the command menu, the card panel, the File
// Info panel with its key hints, and the help line on row 24.
#pragma once

#include <array>
#include <string>

namespace sw {

class Program;

// Where a card's fields stand on the panel; showing, clearing and editing
// a card all use these places.
struct CardFieldPlace {
  int row;
  int column;
  int width;
};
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
inline constexpr std::array<CardFieldPlace, kCardFieldCount> kCardFieldPlaces = {{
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

// The names of the three user fields of the current user-definable set.
std::array<std::string, 3> FieldNames(Program& program);

// The menu, the File Info frame and the key hint box (once per entry).
void DrawMenu(Program& program);
// The card panel frame and its labels; not drawn for a set file.
void DrawCardPanel(Program& program);
// The three user-field names of the card panel, right-aligned.
void ShowFieldNames(Program& program);
// The card at a position, and the Record and Total values.
void ShowCard(Program& program, int position, int count);
// Blanks the card fields for a new card or a search form.
void ClearCard(Program& program);
// The ALT-key help line on row 24.
void DrawHelpLine(Program& program);
// The card-type title and the YEAR value of the File Info panel.
void ShowFileTitle(Program& program);

}  // namespace sw
