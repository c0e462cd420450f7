// FIND of the card workspace: the next card that matches what the user
// typed into one field of a blank card form.
#pragma once

#include "data/card_file.h"
#include "workspace/record_table.h"

namespace sw {

class Program;

// The search record and the form field the search form ended on; only
// that field is compared.
struct CardSearch {
  CardRecord keys;
  int field = 1;
};

// True when every field of the search record is empty or zero: such a
// search counts as cancelled.
bool SearchIsBlank(const CardRecord& keys);
// A text field matches when the card's field, trimmed and in capitals,
// contains the trimmed criterion in capitals anywhere; numbers and
// amounts must be equal.
bool CardMatches(const CardRecord& card, const CardSearch& search);
// The first match after `current`, wrapping from the last card to the
// first and trying `current` last; 0 when none matches.
int FindMatchingCard(const CardTable& table, const CardSearch& search, int current);

// The search form over a blank card: the position found, or 0 when none
// matches or the search was cancelled (editor.cancelled).
int FindCard(Program& program, int current);
// The "F" command: shows the card found, or says that none was.
void FindCardCommand(Program& program);

}  // namespace sw
