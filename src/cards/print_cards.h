// Printing the open card file: the current card, a range of cards or all
// of them as a list with one line per card, page numbers and a grand total.
#pragma once

#include <string>
#include <vector>

#include "data/card_file.h"

namespace sw {

struct CardContext;

// The banner, an empty line and the column heading between two rules.
std::vector<std::string> CardListHeading();
// A card's line of the list; `dollarMarks` puts "$" before the three
// amounts (the first line of a listing).
std::string CardPrintLine(const CardRecord& card, const std::string& fileName, bool dollarMarks);

// Prints positions first..last after the printer is ready, 54 lines a
// page, then the totals on the last page. Esc between lines stops at once.
void PrintRange(const CardContext& context, int first, int last);
// Prints one card after the printer is ready. The single-card prints of a
// file continue one list on the paper: `lastHeadingFile` names the file
// whose heading was printed last, and the heading comes only for another.
void PrintTopCard(const CardContext& context, std::string& lastHeadingFile, int position);
// The "P" window: T)opCard, R)ange of Cards, A)ll Cards or Esc.
void PrintOptions(const CardContext& context, std::string& lastHeadingFile);

}  // namespace sw
