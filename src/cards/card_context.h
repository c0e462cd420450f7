// What the card workspace's screens and commands work on: the engine's
// context, the open card file's table, the shell of ALT+X and the running
// list of the single-card print.
#pragma once

#include <string>

#include "data/card_file.h"
#include "platform/shell.h"
#include "workspace/contexts.h"
#include "workspace/record_table.h"

namespace sw {

struct CardContext : WorkspaceContext {
  CardTable& cards;
  Shell& shell;
  // The file whose list heading the single-card print printed last: the
  // paper keeps it for the whole run.
  std::string& lastHeadingFile;
};

}  // namespace sw
