// Failure codes and the control exceptions with which the error handler
// steers the program. Lower layers raise a failure through a FailureHandler;
// the handler either returns (the operation is retried) or throws one of
// these, which unwind to the place where the program resumes.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace sw {

// The failure codes the error handler tells apart.
enum FailureCode : int {
  kOutOfMemory = 7,
  kOutOfTextSpace = 14,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kFileNotFound = 53,
  kDiskFull = 61,
  kReadPastEnd = 62,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
};

// Maps a Linux errno to the failure code of the operation that met it.
int FailureCodeForErrno(int err);

// Called with a failure code. Returning means "try the operation again";
// anything else is done by throwing.
using FailureHandler = std::function<void(int code)>;

// Thrown when no handler is installed, so a failure never passes silently.
class Failure : public std::exception {
 public:
  explicit Failure(int code) : code_(code), what_("failure " + std::to_string(code)) {}
  int code() const { return code_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int code_;
  std::string what_;
};

// Ends the program: caught in main, which restores the terminal.
// A message given here is printed again once the terminal is restored, so
// the user can still read why the program ended.
class ProgramEnd : public std::exception {
 public:
  explicit ProgramEnd(int status = 0, std::string message = {})
      : status_(status), message_(std::move(message)) {}
  int status() const { return status_; }
  const std::string& message() const { return message_; }
  const char* what() const noexcept override { return "program end"; }

 private:
  int status_;
  std::string message_;
};

// A test's key script ran out while the program waited for a key.
class KeyScriptEnded : public ProgramEnd {
 public:
  KeyScriptEnded() : ProgramEnd(0) {}
};

// The terminal went away or a signal asked the program to stop (SIGHUP,
// SIGTERM and the others whose default ends a program): the open file is
// saved and the program ends.
class HangupRequested : public ProgramEnd {
 public:
  HangupRequested() : ProgramEnd(129) {}
};

// A card or set file larger than its table; the message is what the screen
// said, its lines joined by line ends.
class OversizedDataFile : public ProgramEnd {
 public:
  explicit OversizedDataFile(std::string message = "Inappropriate file access.")
      : ProgramEnd(1, std::move(message)) {}
};

// The user chose to leave a data file whose save failed without saving it.
class LeaveWithoutSaving : public std::exception {
 public:
  const char* what() const noexcept override { return "leave without saving"; }
};

// Resume the selection loop from its start.
class ResumeSelection : public std::exception {
 public:
  const char* what() const noexcept override { return "resume selection"; }
};

// Resume the workspace loop at its second step.
class ResumeWorkspace : public std::exception {
 public:
  const char* what() const noexcept override { return "resume workspace"; }
};

}  // namespace sw
