/*
 * Lays out the user-definables as lines of text and sends them to the printer once a key confirms
 * it. UserDefinablesSheet only builds strings from its arguments and touches neither screen nor
 * printer, while PrintUserDefinables handles the prompt, the key and the print job around it. The
 * user-definables are read here and not changed.
 */
#include "userdefs/print_sheet.h"

#include <algorithm>
#include <string_view>

#include "platform/keys.h"
#include "userdefs/userdefs_context.h"
#include "text/convert.h"
#include "data/userdefs_file.h"

namespace sw {

namespace {

constexpr const char* kSheetBanner = "STACKWISE  -  Sports Trading Card Inventory";

// A text centred on an 80-column line: from column 41 - length / 2, a half
// going to the even column.
std::string Centered(std::string_view text) {
  // Seven characters give column 37, which is odd and moves to 38, after 37 blanks. A text too
  // long to centre starts at column 1, since the blank count is held at 0 or above.
  int length = static_cast<int>(text.size());
  int column = 41 - (length + 1) / 2;
  if (length % 2 != 0 && column % 2 != 0) ++column;
  return std::string(static_cast<size_t>(std::max(column - 1, 0)), ' ') + std::string(text);
}

// MM-DD-YYYY as mm/dd/yy.
std::string ShortDate(const std::string& today) {
  // "03-15-1994" becomes "03/15/94". A shorter text is returned as it is, because substr throws
  // when its start lies past the end.
  if (today.size() < 10) return today;
  return today.substr(0, 2) + "/" + today.substr(3, 2) + "/" + today.substr(8, 2);
}

std::string Rule() { return " " + std::string(78, '-'); }

std::string Slot(const std::string& entry, int width) {
  return FixedText(entry, static_cast<size_t>(width));
}

std::string HeadingLine(const UserDefinables& defs) {
  return " Card-Types        Manufacturers    " + Slot(defs.fieldNames[0], 15) +
         Slot(defs.fieldNames[1], 15) + defs.fieldNames[2];
}

// Row n (from 0) of the table: a card type, a manufacturer and entry n of
// each window-data list.
std::string TableLine(const UserDefinables& defs, size_t n) {
  std::string line = " " + Slot(defs.cardTypes[n], kCardTypeWidth) + std::string(6, ' ') +
                     Slot(defs.manufacturers[n], kManufacturerWidth);
  for (const auto& list : defs.windowData)
    line += std::string(5, ' ') + Slot(list[n], kWindowDataWidth);
  return line;
}

}  // namespace

std::vector<std::string> UserDefinablesSheet(const UserDefinables& defs,
                                             const std::string& today) {
  std::vector<std::string> lines = {
      Centered(kSheetBanner),
      "",
      Centered("USER-DEFINABLES * UD File: " + defs.setFileName + " * " + ShortDate(today)),
      "",
      Rule(),
      HeadingLine(defs),
      Rule(),
  };
  // TableLine uses one index for card types, manufacturers and window data, so the full rows stop
  // at kCardTypeSlots.
  for (size_t n = 0; n < kCardTypeSlots; ++n) lines.push_back(TableLine(defs, n));
  // The manufacturers left over stand alone, behind 19 blanks, the width of the heading text
  // before "Manufacturers".
  for (size_t n = kCardTypeSlots; n < kManufacturerSlots; ++n)
    lines.push_back(std::string(19, ' ') + Slot(defs.manufacturers[n], kManufacturerWidth));
  return lines;
}

void PrintUserDefinables(const UserDefsContext& p) {
  p.ui.EntryTones();
  const int status = p.ui.Scheme().statusBackground;
  p.con.SetColor(15, status);
  p.con.Locate(24, 1);
  p.con.Print("Press any key when printer is ready (need just one sheet) or [ESC] to cancel...");
  p.con.ShowThinCursor();
  // The whole key, so that an extended key leaves no scan code behind.
  std::string key = p.con.GetKey();
  // The prompt goes before the key is examined, so it is cleared on both paths. Esc then returns
  // ahead of StartPrint and no job is begun.
  p.ui.ClearRow24(15, status);
  if (key == key::kEscape) {
    p.ui.CancelTones();
    return;
  }
  p.printer.StartPrint();
  p.ui.CenterText(24, "Printing currently loaded definables...");
  p.con.ShowThinCursor();
  for (const std::string& line : UserDefinablesSheet(p.defs, p.clock.Today()))
    p.printer.Line(line);
  // The sheet's lines carry no form feed, so the page is ended here, while the job is still open.
  p.printer.FormFeed();
  p.printer.EndJob();
  p.ui.ClearRow24(15, status);
}

}  // namespace sw
