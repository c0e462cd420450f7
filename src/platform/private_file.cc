#include "platform/private_file.h"

#include <cerrno>

#include "platform/file_door.h"

namespace sw {

PrivateFileRead ReadPrivateFile(const std::string& path) {
  PrivateFileRead read;
  std::string bytes;
  bool missing = false;
  FileStamp stamp;
  FileOutcome outcome = ReadWhole(path, bytes, {}, &missing, &stamp);
  if (missing) {
    read.bytes = std::string();
    return read;
  }
  // A folder, a pipe or a device where the file belongs is not read.
  if (!outcome.Ok()) {
    if (outcome.error == ELOOP) read.ignored = "a link";
    return read;
  }
  if (!stamp.ownedByUser) {
    read.ignored = "another user's";
  } else if (stamp.othersMayWrite) {
    read.ignored = "writable by others";
  } else {
    read.bytes = std::move(bytes);
  }
  return read;
}

}  // namespace sw
