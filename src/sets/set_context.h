// What the sets workspace's screens and commands work on: the engine's
// context, the open set file's table and the running list of the
// single-set print.
#pragma once

#include <string>

#include "data/set_file.h"
#include "workspace/contexts.h"
#include "workspace/record_table.h"

namespace sw {

struct SetContext : WorkspaceContext {
  SetTable& sets;
  // The file whose list heading the single-set print printed last: the
  // paper keeps it for the whole run.
  std::string& lastSetHeadingFile;
};

}  // namespace sw
