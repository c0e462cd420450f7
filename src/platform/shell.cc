#include "platform/shell.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/charset.h"
#include "text/cp437.h"

namespace sw {

namespace {

// The terminal shows its own screen while the shell runs, so what the
// program left on its screen for the user (the way back) is written there.
void ShowScreenText(const ScreenMemory& screen) {
  for (int row = 1; row <= kRows; ++row) {
    std::string text;
    for (int column = 1; column <= kColumns; ++column) {
      uint8_t attribute = screen[CellOffset(row, column) + 1];
      bool invisible = (attribute & 15) == ((attribute >> 4) & 7);  // e.g. black on black
      text += invisible ? ' ' : static_cast<char>(screen[CellOffset(row, column)]);
    }
    size_t end = text.find_last_not_of(' ');
    if (end == std::string::npos) continue;
    std::string line = Cp437TextToUtf8(text.substr(0, end + 1)) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) return;
  }
}

}  // namespace

std::string SystemShell::Charset() const { return LocaleCharset(); }

int SystemShell::Run(const std::string& command) {
  // The shell is a process of its own, so its "cd" cannot move the program;
  // the directory is taken back all the same, in case anything else did.
  char here[PATH_MAX];
  const bool knowsHere = ::getcwd(here, sizeof here) != nullptr;
  console_.SuspendForShell();
  if (command.empty()) ShowScreenText(console_.Memory());
  const char* shell = std::getenv("SHELL");
  if (shell == nullptr || *shell == '\0') shell = "/bin/sh";
  int status = -1;
  pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGQUIT, SIG_DFL);
    std::signal(SIGTSTP, SIG_DFL);
    if (command.empty())
      ::execl(shell, shell, "-i", static_cast<char*>(nullptr));
    else
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (child > 0) {
    // The shell owns the terminal while it runs; our own signals wait.
    auto oldInt = std::signal(SIGINT, SIG_IGN);
    auto oldQuit = std::signal(SIGQUIT, SIG_IGN);
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    std::signal(SIGINT, oldInt);
    std::signal(SIGQUIT, oldQuit);
  }
  if (knowsHere && ::chdir(here) != 0) {
    // The directory is gone: the collection's files say so when next read.
  }
  console_.ResumeFromShell();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

bool Runnable(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool ProgramOnPath(const std::string& name) {
  if (name.empty()) return false;
  if (name.find('/') != std::string::npos) return Runnable(name);
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  for (;;) {
    size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    if (Runnable((dir.empty() ? "." : dir) + "/" + name)) return true;
    if (colon == std::string_view::npos) return false;
    dirs.remove_prefix(colon + 1);
  }
}

int64_t FreeMemory(const char* meminfoPath) {
  FILE* info = std::fopen(meminfoPath, "r");
  if (info == nullptr) return kMemoryUnknown;
  char line[256];
  long long kib = -1;
  while (std::fgets(line, sizeof line, info) != nullptr) {
    if (std::sscanf(line, "MemAvailable: %lld kB", &kib) == 1) break;
  }
  std::fclose(info);
  if (kib < 0) return kMemoryUnknown;
  long long bytes = kib * 1024;
  return bytes > INT32_MAX ? INT32_MAX : bytes;
}

}  // namespace sw
