// PRINT Options of the sets workspace: the set on screen as one line of a
// running list, or a range of sets (the whole file included) as a paged
// list with a grand total.
#pragma once

#include <string>

#include "data/set_file.h"
#include "sets/sets_screen.h"

namespace sw {

struct SetContext;

// The options window: T)opCard, R)ange or A)ll.
void PrintSetOptions(const SetContext& context, int current, int count);
// One set as a line; the header comes first when the file differs from the
// one whose header the single-set print wrote last.
void PrintOneSet(const SetContext& context, int position);
// Positions first to last in pages of 54 lines, with page feet and the
// grand total; Esc between two lines stops it.
void PrintSetRange(const SetContext& context, int first, int last);

// A set as printed: the "$" signs on the first line of a print only, and
// a gap of 6 blanks before the quantity in a range print, 4 in a single one.
std::string SetLine(const SetRecord& set, bool firstLine, int gap);


}  // namespace sw
