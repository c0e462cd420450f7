// The terminal loads ncursesw and libtinfo when it is first taken over. A
// library that is missing, or one in its place without the calls, is the
// failure of a terminal that cannot be started: an error naming the
// loader's reason, thrown before the terminal, the signals or a file
// descriptor were touched. Once the library can be loaded again, the
// terminal is taken over as usual.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/curses_calls.h"
#include "platform/shared_library.h"
#include "platform/terminal.h"

namespace sw {
namespace {

constexpr const char* kReady = "<opening>";

struct Case {
  const char* soname;
  const char* standIn;
  const char* reason;
};
constexpr Case kCases[] = {
    {kNcurseswLibrary, "libncursesw-missing.so.6",
     "libncursesw-missing.so.6: cannot open shared object file"},
    {kTinfoLibrary, "libtinfo-missing.so.6", "libtinfo-missing.so.6: cannot open shared object file"},
    {kNcurseswLibrary, "libc.so.6", "undefined symbol: "},
    {kTinfoLibrary, "libc.so.6", "undefined symbol: "},
};

int OpenDescriptors() {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator()));
}

constexpr int kSignals[] = {SIGWINCH, SIGTERM, SIGHUP, SIGTSTP, SIGSEGV};

// What each of the signals the terminal catches is handled by now (a
// sanitizer may have a handler of its own in place).
std::vector<void (*)(int)> SignalHandlers() {
  std::vector<void (*)(int)> handlers;
  for (int signal : kSignals) {
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    handlers.push_back(now.sa_handler);
  }
  return handlers;
}

// In the child, on the pseudo-terminal: one line to `report` for each case
// (what went wrong, or "ok"), then "opened" once the real libraries took
// the terminal over.
[[noreturn]] void OpenTerminalWithoutCurses(FILE* report) {
  termios before{};
  ::tcgetattr(STDIN_FILENO, &before);
  const int descriptors = OpenDescriptors();
  const auto handlers = SignalHandlers();
  for (const Case& c : kCases) {
    std::string fault;
    {
      SharedLibraryStandIn standIn(c.soname, c.standIn);
      try {
        TerminalBackend terminal;
        fault = "the terminal was taken over";
      } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        if (message.rfind("cannot set up the terminal: ", 0) != 0 ||
            message.find(c.reason) == std::string::npos)
          fault = "the error: " + message;
      }
    }
    termios after{};
    ::tcgetattr(STDIN_FILENO, &after);
    if (std::memcmp(&before, &after, sizeof before) != 0) fault += " the modes changed";
    if (SignalHandlers() != handlers) fault += " a signal's handler changed";
    if (OpenDescriptors() != descriptors) fault += " a descriptor left open";
    std::fprintf(report, "%s as %s: %s\n", c.soname, c.standIn, fault.empty() ? "ok" : fault.c_str());
  }
  std::fputs(kReady, stdout);
  std::fflush(stdout);
  try {
    TerminalBackend terminal;
    terminal.Close();
    std::fputs("opened\n", report);
  } catch (const std::exception& e) {
    std::fprintf(report, "not opened: %s\n", e.what());
  }
  std::fclose(report);
  ::_exit(0);
}

TEST(TerminalLibraryTest, CursesThatCannotBeLoadedIsATerminalThatCannotBeStarted) {
  int reportPipe[2];
  ASSERT_EQ(::pipe(reportPipe), 0);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(reportPipe[0]);
    ::setenv("TERM", "xterm-256color", 1);
    OpenTerminalWithoutCurses(::fdopen(reportPipe[1], "w"));
  }
  ::close(reportPipe[1]);
  std::string shown;
  for (int waited = 0; waited < 20000;) {
    pollfd ready{master, POLLIN, 0};
    if (::poll(&ready, 1, 100) == 0) {
      waited += 100;
      continue;
    }
    char chunk[4096];
    ssize_t got = ::read(master, chunk, sizeof chunk);
    if (got <= 0) break;  // EIO once the child has gone and all is read
    shown.append(chunk, static_cast<size_t>(got));
  }
  std::string report;
  char chunk[4096];
  for (ssize_t got; (got = ::read(reportPipe[0], chunk, sizeof chunk)) > 0;)
    report.append(chunk, static_cast<size_t>(got));
  ::close(reportPipe[0]);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(master);

  std::string expected;
  for (const Case& c : kCases) expected += std::string(c.soname) + " as " + c.standIn + ": ok\n";
  EXPECT_EQ(report, expected + "opened\n");
  // Nothing reached the terminal before the real libraries took it over.
  EXPECT_EQ(shown.rfind(kReady, 0), 0u) << shown.substr(0, 200);
  EXPECT_GT(shown.size(), std::strlen(kReady)) << "the terminal was never drawn on";
}

}  // namespace
}  // namespace sw
