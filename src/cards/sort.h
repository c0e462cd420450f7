// SORT of the card workspace: the user points at a field of the card panel
// and the whole table is ordered by it. The field chooser serves the sets
// workspace too, with the places of its own form.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "data/card_file.h"
#include "workspace/after_command.h"
#include "workspace/record_table.h"
#include "widgets/sort_field.h"

namespace sw {

struct CardContext;
class Ui;


// The card panel's places, by field number less one.
inline constexpr std::array<SortFieldPlace, 10> kCardSortPlaces = {{
    {10, 41},
    {11, 36},
    {12, 36},
    {13, 36},
    {14, 46},
    {15, 41},
    {16, 41},
    {18, 41},
    {19, 41},
    {20, 41},
}};


// The sort key of a card for a form field: texts trimmed of trailing
// blanks and in capitals, card number and quantity as numbers, amounts in
// single precision.
bool IsTextSortField(int field);
std::string TextSortKey(const CardRecord& card, int field);
double NumberSortKey(const CardRecord& card, int field);

// The shared quicksort over the table's positions 1..count, one key each;
// the records move with their keys.
void SortByNumber(CardTable& table, std::vector<double> keys);
void SortByText(CardTable& table, std::vector<std::string> keys);

// Sorts the table by card number with "Indexing..." on row 24 and marks it
// changed (after ADD and after an EDIT that changed a number).
void IndexCards(Ui& ui, CardTable& table);

// Orders the table by the field with "Sorting..." shown; only hides the
// cursor when editor.cancelled is set.
void SortCards(const CardContext& context, int field);

// The "S" command: chooses the field, sorts, marks the table changed and
// shows card 1.
AfterCommand SortFile(const CardContext& context);

}  // namespace sw
