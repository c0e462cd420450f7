// The report viewers the user allows to run, kept per user outside every
// collection: a collection names its viewer in its own settings file, so a
// collection from elsewhere could otherwise choose the program that runs.
// The file holds one line per allowance, the viewer's name, a tab and the
// collection directory's full path; copying a collection never copies them.
#pragma once

#include <string>

namespace sw {

class ViewerTrust {
 public:
  // $XDG_CONFIG_HOME/stackwise/trusted-viewers, else the same under
  // ~/.config; empty when neither folder is known.
  static std::string DefaultFile();

  // Works on this file; the empty name trusts nothing and remembers nothing.
  explicit ViewerTrust(std::string file = DefaultFile()) : file_(std::move(file)) {}

  // Whether the viewer may run in the directory (a full path): a whole line
  // of the file names both exactly. False when the file is missing, cannot
  // be read or is ignored: the user is then asked again.
  bool Trusts(const std::string& directory, const std::string& viewer) const;

  // Adds the allowance, writing the file anew through a temporary file
  // renamed over it. False when it could not be kept (a file that cannot be
  // read or is ignored is left as it is); nothing is trusted then.
  bool Remember(const std::string& directory, const std::string& viewer);

  // Why the file is ignored (a link, another user's file, or one others may
  // write: see platform/private_file.h), in a few words; empty when it is
  // not.
  std::string Ignored() const;

  const std::string& File() const { return file_; }

 private:
  std::string file_;
};

// The full path of a directory, links resolved; empty when it cannot be
// found.
std::string FullDirectoryPath(const std::string& directory);

}  // namespace sw
