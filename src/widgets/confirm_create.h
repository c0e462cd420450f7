// The question every file choice asks before a new data file is made.
#pragma once

#include <string>

#include "platform/disk.h"
#include "screen/ui.h"

namespace sw {

// True when the file exists (or its name is taken by something else, which
// its open then refuses by name), or when the user answers Y to "File does not
// exist - Okay to create [Y/N]?" on row 24 (other keys are ignored). The
// file itself is made later, when it is opened.
bool FileExistsOrMayBeCreated(Ui& ui, DiskServices& disk, const std::string& name);

}  // namespace sw
