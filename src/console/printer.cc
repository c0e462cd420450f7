#include "console/printer.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>

namespace sw {

namespace {

// What /bin/sh exits with when it cannot run the command it was given.
constexpr int kCannotExecute = 126;
constexpr int kCommandNotFound = 127;

// Writes until done or until the reader goes away (EPIPE) or fails.
void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// The child's side: the job on standard input, output thrown away, the
// signals as a program expects them. Only async-signal-safe calls here.
[[noreturn]] void ExecPrintCommand(const char* command, int jobFd) {
  ::dup2(jobFd, STDIN_FILENO);
  int null = ::open("/dev/null", O_WRONLY);
  if (null >= 0) {
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
  }
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGTSTP}) ::sigaction(signal, &standard, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
  ::_exit(kCommandNotFound);
}

// Feeds one job to a command and waits for it: 0 when it succeeded, else
// the printer failure code.
int RunPrintCommand(const std::string& command, std::string_view job) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return kDeviceUnavailable;
  pid_t child = ::fork();
  if (child == 0) ExecPrintCommand(command.c_str(), fds[0]);
  ::close(fds[0]);
  if (child < 0) {
    ::close(fds[1]);
    return kDeviceUnavailable;
  }
  // A command that stops reading must not end the program with SIGPIPE;
  // its exit status tells whether the job was printed.
  struct sigaction ignore {}, previous{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &previous);
  WriteAll(fds[1], job);
  ::close(fds[1]);
  ::sigaction(SIGPIPE, &previous, nullptr);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return kDeviceFault;
  }
  if (!WIFEXITED(status)) return kDeviceFault;
  switch (WEXITSTATUS(status)) {
    case 0: return 0;
    case kCannotExecute:
    case kCommandNotFound: return kDeviceUnavailable;
    default: return kDeviceFault;
  }
}

}  // namespace

void Printer::Line(std::string_view text) {
  Send(text);
  Send("\r\n");
}

void Printer::FormFeed() {
  Send("\x0c\r\n");
  EndJob();
}

void Printer::Fail(int code) {
  if (!onFailure_) throw Failure(code);
  onFailure_(code);
}

FilePrinter::~FilePrinter() { EndJob(); }

void FilePrinter::Send(std::string_view text) {
  while (true) {
    if (fd_ < 0) {
      NoticeWait();
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    int err = 0;
    if (fd_ < 0) {
      err = errno;
    } else {
      size_t done = 0;
      while (done < text.size()) {
        ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0) {
          if (errno == EINTR) continue;
          err = errno;
          break;
        }
        done += static_cast<size_t>(n);
      }
      if (err == 0) return;
      text.remove_prefix(done);
    }
    // Out of space is out of paper; a path that cannot be opened is no printer.
    int code = (err == ENOSPC || err == EDQUOT) ? kOutOfPaper
               : (err == EIO || err == EAGAIN)  ? kDeviceFault
                                                : kDeviceUnavailable;
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
    Fail(code);  // returning means: try again
  }
}

void FilePrinter::EndJob() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

void PipePrinter::EndJob() {
  if (job_.empty()) return;
  NoticeWait();
  while (true) {
    int code = RunPrintCommand(command_, job_);
    if (code == 0) {
      job_.clear();
      return;
    }
    Fail(code);  // returning means: try again
  }
}

void MemoryPrinter::Send(std::string_view text) {
  if (failNext_ != 0) {
    int code = failNext_;
    failNext_ = 0;
    Fail(code);
  }
  output_.append(text);
}

std::unique_ptr<Printer> PrinterFromEnvironment() {
  const char* setting = std::getenv("STACKWISE_PRINTER");
  std::string target = (setting != nullptr && *setting != '\0') ? setting : "PRN.TXT";
  if (target[0] == '|') return std::make_unique<PipePrinter>(target.substr(1));
  return std::make_unique<FilePrinter>(target);
}

}  // namespace sw
