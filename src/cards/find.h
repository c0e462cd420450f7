// FIND of the card workspace: the next card that matches what the user
// typed into one field of a blank card form.
#pragma once

#include "cards/card_context.h"
#include "workspace/record_commands.h"

namespace sw {

// The search form over a blank card: the position found, or 0 when none
// matches or the search was cancelled (editor.cancelled).
int FindCard(const CardContext& context, int current);
// The "F" command: shows the card found, or says that none was.
AfterCommand FindCardCommand(const CardContext& context);

// The rules of a card search (see RecordSearch): blank means every field
// empty or zero; a text field matches when the card's field, trimmed and in
// capitals, contains the trimmed criterion in capitals anywhere; numbers
// and amounts must be equal.
using CardSearch = RecordSearch<CardRecord>;
bool SearchIsBlank(const CardRecord& keys);
bool Matches(const CardRecord& card, const CardSearch& search);

}  // namespace sw
