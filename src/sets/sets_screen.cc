/*
 * Draws the SETs window and shows a set's values in it, at the places the form also edits.
 * DrawSetsWindow lays down frame and labels and has to come before ShowSet, which prints only the
 * values. ShowCurrentSet first brings the table's position into range, then shows the record found
 * there.
 */
#include "sets/sets_screen.h"

#include <string_view>
#include <utility>

#include "sets/set_context.h"
#include "text/convert.h"
#include "workspace/file_info.h"

namespace sw {

std::string& TextField(SetRecord& set, int field) {
  // as_const picks the const overload; without it this function would call itself without end. The
  // const can come off again because the caller's set is not const.
  return const_cast<std::string&>(TextField(std::as_const(set), field));
}

const std::string& TextField(const SetRecord& set, int field) {
  switch (field) {
    case kSetManufacturer: return set.manufacturer;
    case kSetYear: return set.year;
    case kSetNote: return set.note;
    case kSetFirstNumber: return set.firstNumber;
    // Numbers above 5 would end here too and give the last number, so callers pass text fields
    // only.
    default: return set.lastNumber;
  }
}

void PrintSetValue(Console& con, int field, std::string_view text) {
  const SetPlace& place = PlaceOf(field);
  // The padding also wipes what a longer value left behind.
  con.PrintAt(place.row, place.column, FixedText(text, static_cast<size_t>(place.width)));
}

void DrawSetsWindow(const SetContext& p) {
  Console& con = p.con;
  p.ui.DrawWindow({.top = 10, .left = 29, .bottom = 19, .right = 51, .foreground = 11,
                   .background = 1, .shadow = 17, .effect = 2, .title = " SETs "});
  const int label = p.ui.Pick(11, 7);
  con.SetColor(p.selection.IsMixed() ? label : 14);
  con.PrintAt(11, 31, "Mfg.");
  con.SetColor(label);
  con.Print(":              ");
  p.ui.PrintLines(12, 31,
                  {"Year:      <<<<<<<<", "Note:              ", "Beg.#     End.#    ", "",
                   ">>>>>> Quantity:   ", ">>>>>> LO $        ", ">>>>>> HI $        "});
}

void ShowSet(const SetContext& p, const SetRecord& set, int position, int count) {
  Console& con = p.con;
  const int background = p.ui.Scheme().panelBackground;
  con.HideCursor();
  con.SetColor(14, background);
  PrintSetValue(con, kSetManufacturer, set.manufacturer);
  PrintSetValue(con, kSetYear, set.year);
  PrintSetValue(con, kSetNote, set.note);
  PrintSetValue(con, kSetFirstNumber, set.firstNumber);
  PrintSetValue(con, kSetLastNumber, set.lastNumber);
  PrintSetValue(con, kSetQuantity, Picture(set.quantity, "##"));
  PrintSetValue(con, kSetLowValue, MoneyText(set.lowValue));
  PrintSetValue(con, kSetHighValue, MoneyText(set.highValue));
  ShowPositionAndCount(p.ui, position, count);
}

void WrapCurrent(SetTable& table) {
  const int count = table.Count();
  // With 5 sets, 0 becomes 5 and 6 becomes 1. Each step shifts by one table length at most, so the
  // position may not be further out than that.
  if (table.current < 1) table.current += count;
  if (table.current > count) table.current -= count;
  // In an empty table the steps above add and subtract 0, so a position of 0 is lifted to 1 only
  // here.
  if (table.current <= 0) table.current = 1;
}

void ShowCurrentSet(const SetContext& p) {
  SetTable& table = p.sets;
  WrapCurrent(table);
  // An empty table has no record to fetch, so the window keeps what it shows.
  if (table.Count() > 0) ShowSet(p, table.At(table.current), table.current, table.Count());
}


}  // namespace sw
