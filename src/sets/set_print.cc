/*
 * Lays out sets as printed lines and hands them to the shared list printing. PrintSetOptions asks
 * what is wanted and passes it on to the single or the range print. Both build their layout with
 * SetListLayout, pairing a header with a gap, and the layout calls back to SetLine for each set's
 * text.
 */
#include "sets/set_print.h"

#include <string>

#include "sets/set_context.h"
#include "workspace/list_print.h"
#include "text/convert.h"
#include "sets/sets_screen.h"

namespace sw {

namespace {

constexpr const char* kBanner = "           STACKWISE  -  Complete Sets Inventory";
constexpr const char* kRangeHeader =
    " Year     Manufacturer   Beg#   End#    Qty.      *LO*       *HI*     HI x Qty.";
constexpr const char* kSingleHeader =
    " Year     Manufacturer       Beg#  End#   Qty.     *LO*       *HI*     HI x Qty.";

std::string Blanks(size_t count) { return std::string(count, ' '); }

// A range print and a single-set print have their own header and gap.
ListLayout<SetRecord> SetListLayout(const char* header, int gap) {
  const std::string rule = " " + std::string(78, '-');
  // The gap is captured by value because the callbacks run after this function has returned.
  return {
      .heading = {kBanner, "", rule, header, rule},
      .line = [gap](const SetRecord& set, bool firstLine) { return SetLine(set, firstLine, gap); },
      // The quantity total as the single-precision figure of the DOS program;
      // whole quantities of at most 999 sets sum without loss in it.
      .totalLine =
          [](long quantity, double value) {
            // The widths follow a range line with its gap of 6: the quantity ends in column 43 and
            // the amount fills columns 72 to 79, under the last column.
            return " Grand Total:                        " +
                   Picture(static_cast<float>(quantity), "######") + Blanks(27) + "$" +
                   MoneyText(value);
          },
  };
}

}  // namespace

std::string SetLine(const SetRecord& set, bool firstLine, int gap) {
  std::string line = " " + FixedText(set.year, 4) + Blanks(5) + FixedText(set.manufacturer, 12) +
                     Blanks(3) + FixedText(set.firstNumber, 3) + Blanks(4) +
                     FixedText(set.lastNumber, 3) + Blanks(static_cast<size_t>(gap)) +
                     Picture(set.quantity, "##");
  // Each "$" takes the place of one blank, so first and later lines have the same length and their
  // columns agree.
  line += (firstLine ? "    $" : "     ") + MoneyText(set.lowValue);
  line += (firstLine ? "  $" : "   ") + MoneyText(set.highValue);
  // A product too wide for the money picture prints as dashes: 20 sets at 9000.00 make 180000.00,
  // nine characters for a width of eight.
  line += (firstLine ? "   $" : "    ") + MoneyText(set.quantity * Countable(set.highValue));
  return line;
}

void PrintSetOptions(const SetContext& p, int current, int count) {
  const PrintRequest request = AskWhatToPrint(p, count);
  if (request.kind == PrintRequest::kOne) PrintOneSet(p, current);
  if (request.kind == PrintRequest::kRange) PrintSetRange(p, request.first, request.last);
}

void PrintOneSet(const SetContext& p, int position) {
  PrintOneRecord(p, p.sets, SetListLayout(kSingleHeader, 4), p.lastSetHeadingFile, position);
}

void PrintSetRange(const SetContext& p, int first, int last) {
  PrintRecordRange(p, p.sets, SetListLayout(kRangeHeader, 6), first, last);
}

}  // namespace sw
