// A file the user keeps for the program alone, outside every collection
// (the viewers the user allowed). It is believed only when it is the
// user's own plain file that no one else may write: a link, another user's
// file or one that others may write could have been put there to make the
// program trust what the user never allowed.
#pragma once

#include <optional>
#include <string>

namespace sw {

struct PrivateFileRead {
  // The file's bytes; empty for a missing file; nullopt when it was not
  // read (it cannot be read, or it is ignored).
  std::optional<std::string> bytes;
  // Why an existing file is ignored: "a link", "another user's",
  // "writable by others"; empty when it is not.
  std::string ignored;
};

// Reads the file whole through the file door (platform/file_door.h): never
// follows a link at its name, never waits on a pipe.
PrivateFileRead ReadPrivateFile(const std::string& path);

}  // namespace sw
