// The command interpreter: an interactive shell, or one command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"


namespace sw {

// What hands the terminal to another program and takes it back (the
// console, with its screen shown before and drawn again after).
class TerminalHandover {
 public:
  virtual ~TerminalHandover() = default;
  virtual void SuspendForShell() = 0;
  virtual void ResumeFromShell() = 0;
  // What the screen shows now.
  virtual const ScreenMemory& Memory() const = 0;
};

class Shell {
 public:
  virtual ~Shell() = default;
  // The empty text starts an interactive shell ($SHELL, else /bin/sh) that
  // returns when the user leaves it; other text runs as one command. The
  // terminal is handed over while it runs, and the program is in its own
  // directory again after it (the shell runs as a process of its own, so a
  // "cd" in it stays there). Returns the exit status.
  virtual int Run(const std::string& command) = 0;
  // The character set of the text the programs it runs read (as
  // LocaleCharset names it); empty for code page 437, the files' own.
  virtual std::string Charset() const { return ""; }
};

class SystemShell : public Shell {
 public:
  explicit SystemShell(TerminalHandover& console) : console_(console) {}
  int Run(const std::string& command) override;
  // The locale's.
  std::string Charset() const override;

 private:
  TerminalHandover& console_;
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

// Whether a program of this name can be run: a name with a "/" is a path,
// any other is looked up on $PATH. Only a regular file the user may run
// counts.
bool ProgramOnPath(const std::string& name);

// What FreeMemory gives when the system cannot be asked.
inline constexpr int64_t kMemoryUnknown = -1;
// Bytes of memory still free for the program (MemAvailable of the meminfo
// file), clamped to 2147483647; kMemoryUnknown when the file cannot be read
// or has no such line.
int64_t FreeMemory(const char* meminfoPath = "/proc/meminfo");
// True when the free bytes reach what is needed; a figure that could not be
// asked counts as enough, as for the free disk space.
inline bool EnoughMemory(int64_t needed, int64_t freeBytes) {
  return freeBytes == kMemoryUnknown || freeBytes >= needed;
}
inline bool EnoughMemory(int64_t needed) { return EnoughMemory(needed, FreeMemory()); }

}  // namespace sw
