// Mass edit of prices: every card whose LO $ or HI $ equals a typed amount
// gets a new amount in that field. The change stays in memory until the
// file is saved.
#pragma once

#include "data/card_file.h"
#include "workspace/after_command.h"
#include "workspace/record_table.h"

namespace sw {

struct CardContext;

// Sets `field`'s amount (6: low value, 7: high value) to `replacement` on
// every card whose amount there equals `match`, going round from the card
// after `current`; returns how many cards changed.
int ReplaceMatchingPrices(CardTable& table, int field, double match, double replacement,
                          int current);

// The two price forms and the change itself with its SUCCESS! or Sorry!
// window; returns the field the second form ended on (6 or 7), with
// editor.cancelled set when either form was cancelled.
int MassEditPrices(const CardContext& context);

// TOTAL $ summed afresh over the table, with "working!" shown meanwhile.
void RecomputeTotal(const CardContext& context);

// The "M" command.
AfterCommand MassEditCommand(const CardContext& context);

}  // namespace sw
