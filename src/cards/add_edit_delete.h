// The commands that change single cards: ADD one card after another, EDIT
// the card on screen, DELETE it after asking.
#pragma once

#include "workspace/after_command.h"

namespace sw {

struct CardContext;

// Adds cards until F10, Esc or a full table: Tab keeps the card typed and
// starts the next, F10 keeps it and stops, Esc drops it and stops. Every
// kept card is written to the file at once; indexing runs once at the end
// when the last card was kept.
AfterCommand AddCards(const CardContext& context);
// Edits the current card in the card form; written at once, indexed when
// its card number changed.
AfterCommand EditCurrentCard(const CardContext& context);
// Asks Y/N; Y moves the card to the end of the table and drops it there,
// keeping the order of the others, and marks the table changed.
AfterCommand DeleteCurrentCard(const CardContext& context);

}  // namespace sw
