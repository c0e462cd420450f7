// A collection directory for the command tests: the default user-definables
// and data files made in code (the records of records.h), and a way to run a
// command on it and keep what it printed.
#pragma once

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/directory_lock.h"
#include "interchange/commands.h"
#include "records.h"
#include "test_program.h"

namespace sw::test {

struct CommandResult {
  int status = 0;
  std::string out, err;
};

struct Collection {
  Collection() {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(STACKWISE_SHARE_DIR) + "/defaults"))
      std::filesystem::copy_file(entry.path(), dir.File(entry.path().filename().string()));
  }

  CommandResult Run(std::vector<std::string> args) const {
    std::ostringstream out, err;
    CommandResult result;
    result.status = interchange::RunCommand(args, interchange::CommandIo{dir.path(), out, err});
    result.out = out.str();
    result.err = err.str();
    return result;
  }

  // Writes `text` into the directory as the table `name`; its path, as a
  // command's arguments give it.
  std::string Table(const std::string& name, const std::string& text) const {
    dir.Write(name, text);
    return dir.File(name);
  }

  // Every file of the directory with its bytes, but for the lock file that
  // any program working in it leaves.
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      std::string name = entry.path().filename().string();
      if (name != kLockFileName) files[name] = dir.Read(name);
    }
    return files;
  }

  TempDir dir;
};

}  // namespace sw::test
