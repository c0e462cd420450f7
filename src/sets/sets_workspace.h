// The sets workspace: the SETs window over the workspace screen, one set at
// a time, and the command loop on the open set file. It returns to the main
// flow only after a change to a card file (with flags.reentry set); every
// other way out ends the program.
#pragma once

#include <string>

#include "workspace/after_command.h"

namespace sw {

struct SetContext;

// What the main flow draws on entering a set file: the Mass EDIT $ item
// dimmed (the title and the help line are the main flow's).
void EnterSetsWorkspace(const SetContext& context);

// Runs the sets workspace on the selection's set file. The menu, the File
// Info panel and the help line are already drawn.
void RunSetsWorkspace(const SetContext& context);

// Writes a changed set table back to its file when the program must stop at
// once (the terminal went away); does nothing unless a set file is open.
void SaveOpenSetFile(const SetContext& context);

// One command of the workspace's key table (the key in capitals; an
// extended key is character 0 and its scan code). kLeaveFile ends the open
// cycle: the loop reopens the file or hands a card file to the main flow.
AfterCommand RunSetCommand(const SetContext& context, const std::string& key);

}  // namespace sw
