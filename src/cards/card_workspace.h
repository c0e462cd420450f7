// The card workspace: its entry into the selection's card file and the
// command loop on it, as the sets workspace has its own (both entered the
// same way by the main flow).
#pragma once

namespace sw {

struct CardContext;

// Opens the selection's card file and draws what belongs to it: card 1,
// TOTAL $, row 24 cleared, and the Mass EDIT $ item where the workspace
// is entered again.
void EnterCardWorkspace(const CardContext& context);

// Reads one key after another and runs its command until a command leaves
// the file (flags.reentry is then set, and the main flow enters the
// selection's file again). Keys typed ahead are dropped before each key,
// except after a failure; a failure that closed the file, or came while
// changing to a set file, goes on to the main flow (ResumeWorkspace).
void RunCardWorkspace(const CardContext& context);

}  // namespace sw
