// The SETs window of the sets workspace: its frame and labels, one set's
// values at their places, and the small pieces of screen every sets
// command shares (the cancel group, the "Working..." line, the entry tones).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "data/set_file.h"
#include "workspace/record_table.h"

namespace sw {

class Console;
struct SetContext;

// The set form's fields, numbered as the editors move between them.
enum SetFormField {
  kSetManufacturer = 1,
  kSetYear = 2,
  kSetNote = 3,
  kSetFirstNumber = 4,
  kSetLastNumber = 5,
  kSetQuantity = 6,
  kSetLowValue = 7,
  kSetHighValue = 8,
};
inline constexpr int kSetFieldCount = 8;

// Where a field's value stands in the SETs window, by field number less
// one; showing and editing a set use the same places.
struct SetPlace {
  int row;
  int column;
  int width;
};
inline constexpr std::array<SetPlace, kSetFieldCount> kSetPlaces = {{
    {11, 37, 12},
    {12, 37, 4},
    {13, 37, 13},
    {14, 37, 3},
    {14, 47, 3},
    {16, 48, 2},
    {17, 42, 8},
    {18, 42, 8},
}};
inline const SetPlace& PlaceOf(int field) { return kSetPlaces[static_cast<size_t>(field - 1)]; }

// The text of field 1 to 5 (manufacturer, year, note, first and last number).
std::string& TextField(SetRecord& set, int field);
const std::string& TextField(const SetRecord& set, int field);

// The largest amount a set may hold: 99999.99 as the single-precision
// value the file format was made for.
inline constexpr double kLargestSetAmount = static_cast<double>(99999.99f);

// The SETs window with its labels, without values.
void DrawSetsWindow(const SetContext& context);
// A set's values in the SETs window, and the position and count in the
// File Info panel. The record need not be in the table (a search record).
void ShowSet(const SetContext& context, const SetRecord& set, int position, int count);
// Wraps the current position round the table: 0 is the last set, one past
// the last the first, and an empty table stands at 1.
void WrapCurrent(SetTable& table);
// Wraps the current position and shows that set.
void ShowCurrentSet(const SetContext& context);

// A field's value at its place, cut or padded to its width so that nothing
// spills over a label.
void PrintSetValue(Console& con, int field, std::string_view text);

}  // namespace sw
