/*
 * Lays out the card list and chooses what to print. CardListLayout bundles heading, card line and
 * grand total, and the shared list printing calls them for one card or for a range. PrintOptions
 * asks the user and starts the matching print.
 */
#include "cards/print_cards.h"

#include "cards/card_context.h"
#include "workspace/list_print.h"
#include "text/convert.h"

namespace sw {

namespace {

const std::string kRule = " " + std::string(78, '-');

// The line function keeps its own copy of fileName, since it is called after this function has
// returned.
ListLayout<CardRecord> CardListLayout(const std::string& fileName) {
  return {
      .heading = CardListHeading(),
      .line = [fileName](const CardRecord& card,
                         bool firstLine) { return CardPrintLine(card, fileName, firstLine); },
      .totalLine =
          [](long quantity, double value) {
            return " Grand Total:                            " +
                   Picture(static_cast<double>(quantity), "#####") + std::string(24, ' ') + "$" +
                   MoneyText(value);
          },
  };
}

}  // namespace

std::vector<std::string> CardListHeading() {
  return {
      std::string(11, ' ') + "STACKWISE - Sports Card Inventory",
      "",
      kRule,
      " Yr.   Mfg.       Card#   *Player*         Qty.    *LO*       *HI*    HI x Qty.",
      kRule,
  };
}

std::string CardPrintLine(const CardRecord& card, const std::string& fileName, bool dollarMarks) {
  // The last two characters of the file name serve as the year, so a name ending in "87" prints
  // '87. A shorter name is used whole.
  std::string year = fileName.size() >= 2 ? fileName.substr(fileName.size() - 2) : fileName;
  std::string line = " '" + year + " " + FixedText(card.manufacturer, 12) + "  " +
                     Picture(card.number, "###");
  // With or without an initial the player takes the same columns.
  bool hasInitial = !TrimRight(card.initial).empty();
  line += "  ";
  if (hasInitial) line += FixedText(card.initial, 2) + " ";
  // Both forms take 20 columns: 2 + 1 + 16 + 1 with an initial, 16 + 4 without.
  line += FixedText(card.lastName, 16) + (hasInitial ? " " : "    ");
  line += Picture(card.quantity, "##");
  // Both marks are three characters wide, which keeps the amounts aligned on lines without "$".
  const std::string mark = dollarMarks ? "  $" : "   ";
  // The third amount is the card's worth: 3 cards at a high value of 2.50 give 7.50.
  for (double amount : {card.lowValue, card.highValue, card.quantity * card.highValue})
    line += mark + MoneyText(amount);
  return line;
}

void PrintRange(const CardContext& p, int first, int last) {
  PrintRecordRange(p, p.cards, CardListLayout(p.selection.fileName), first, last);
}

void PrintTopCard(const CardContext& p, std::string& lastHeadingFile, int position) {
  PrintOneRecord(p, p.cards, CardListLayout(p.selection.fileName), lastHeadingFile, position);
}

void PrintOptions(const CardContext& p, std::string& lastHeadingFile) {
  // An answer of neither kind prints nothing.
  const PrintRequest request = AskWhatToPrint(p, p.cards.Count());
  if (request.kind == PrintRequest::kOne) PrintTopCard(p, lastHeadingFile, p.cards.current);
  if (request.kind == PrintRequest::kRange) PrintRange(p, request.first, request.last);
}

}  // namespace sw
