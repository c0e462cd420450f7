// The card workspace's command keys: the engine's shared entries and the
// commands only the card workspace has.
#pragma once

#include <cstdint>
#include <string>

#include "workspace/after_command.h"

namespace sw {

struct CardContext;

// Runs the command of one key (in capitals; an extended key is character 0
// and its scan code) on the open card file.
AfterCommand Dispatch(const CardContext& context, const std::string& key);

// One turn of the card workspace's loop: a key (an empty file reads "A"),
// its command, the current card shown again when asked for. False when the
// command left the file: the loop then enters it again.
bool RunCardCommand(const CardContext& context);

// The shell to DOS (ALT+X) with the free memory it may use: below 60000
// bytes it is refused; otherwise the file is saved, an interactive shell
// runs, and the workspace is re-entered afterwards (kLeaveFile).
AfterCommand ShellToDos(const CardContext& context, int64_t freeMemory);

}  // namespace sw
