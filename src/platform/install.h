// Where the program finds the files it was installed with: the manual and
// the default user-definables of a new collection.
#pragma once

#include <string>
#include <vector>

namespace sw {

// The installed manual: under the prefix the program runs from, or, for a
// program run from its build folder, the one of the source tree.
std::string ManualPath();

// The folder of the default user-definables files: $STACKWISE_SHARE's
// "defaults", else beside the program, else the source tree's.
std::string DefaultsFolder();

// The names of the regular files of a folder (no sub-folders, no links);
// empty when it cannot be read.
std::vector<std::string> RegularFilesIn(const std::string& folder);

}  // namespace sw
