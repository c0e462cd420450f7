// The command interpreter: an interactive shell, or one command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"

namespace sw {

class Shell {
 public:
  virtual ~Shell() = default;
  // The empty text starts an interactive shell ($SHELL, else /bin/sh) that
  // returns when the user leaves it; other text runs as one command. The
  // terminal is handed over while it runs. Returns the exit status.
  virtual int Run(const std::string& command) = 0;
};

class SystemShell : public Shell {
 public:
  explicit SystemShell(Console& console) : console_(console) {}
  int Run(const std::string& command) override;

 private:
  Console& console_;
};

// Records the commands, for tests.
class RecordingShell : public Shell {
 public:
  int Run(const std::string& command) override {
    commands.push_back(command);
    return 0;
  }
  std::vector<std::string> commands;
};

// Bytes of memory still free for the program, clamped to 2147483647.
int64_t FreeMemory();

}  // namespace sw
