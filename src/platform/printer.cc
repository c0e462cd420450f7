#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/clock.h"
#include "platform/charset.h"
#include "platform/file_door.h"

namespace sw {

namespace {

// What /bin/sh exits with when it cannot run the command it was given.
constexpr int kCannotExecute = 126;
constexpr int kCommandNotFound = 127;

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
  // Until done, or until the reader goes away (EPIPE) or fails.
  WriteAll(fds[1], job, command);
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

// Out of space is out of paper; a path that cannot be opened is no printer.
int PrinterCodeForErrno(int err) {
  if (err == ENOSPC || err == EDQUOT) return kOutOfPaper;
  if (err == EIO || err == EAGAIN) return kDeviceFault;
  return kDeviceUnavailable;
}

// The name of a job's PDF in a folder: the local date and time, and from
// the second try on a number.
std::string PdfNameInFolder(const LocalTime& now, int attempt) {
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "PRINT-%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day,
                now.hour, now.minute, now.second);
  std::string name = stamp;
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name + ".pdf";
}

// A file door's failure as a printer failure code.
int PrinterCodeFor(const FileOutcome& outcome) {
  return outcome.error != 0 ? PrinterCodeForErrno(outcome.error) : kDeviceUnavailable;
}

}  // namespace

void Printer::Line(std::string_view text) {
  Print(text);
  Print("\r\n");
}

void Printer::FormFeed() {
  Print("\x0c\r\n");
  EndJob();
}

void Printer::Fail(int code) {
  if (!onFailure_) throw Failure(code);
  onFailure_(code);
}

FilePrinter::~FilePrinter() { EndJob(); }

void FilePrinter::Send(std::string_view job) {
  constexpr int kCancelled = -1;
  const std::string converted = charset_.empty() ? std::string() : FromCp437(job, charset_);
  std::string_view text = charset_.empty() ? job : converted;
  while (true) {
    int err = 0;
    if (fd_ < 0 && Refuses(path_)) {
      Fail(kDeviceUnavailable);  // returning means: try again
      continue;
    }
    if (fd_ < 0) {
      NoticeWait();
      err = OpenWaiting();
    }
    if (err == 0) err = WriteWaiting(text);
    if (err == 0) return;
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
    // A printer file that a failed or cancelled job made is not left
    // behind empty.
    if (madeEmpty_) DiscardPath(path_);
    madeEmpty_ = false;
    if (err == kCancelled) return;  // the rest of the job is dropped
    Fail(err > 0 ? PrinterCodeForErrno(err) : kDeviceUnavailable);  // returning means: try again
  }
}

bool FilePrinter::WaitAWhile(int fd) {
  if (WaitCancelled()) return true;
  struct pollfd out {fd, POLLOUT, 0};
  if (fd >= 0) {
    ::poll(&out, 1, 100);
  } else {
    struct timespec tenth {0, 100000000};
    ::nanosleep(&tenth, nullptr);
  }
  return WaitCancelled();
}

int FilePrinter::OpenWaiting() {
  constexpr int kRefused = -2;
  while (true) {
    // Never blocks: a pipe without a reader or a device that is not ready
    // is waited on here, asking the wait check.
    FileOutcome opened;
    fd_ = OpenForAppend(path_, opened, madeEmpty_);
    if (fd_ >= 0) return 0;
    if (opened.error == 0) return kRefused;  // a link, a directory: unavailable
    if (opened.error != EAGAIN && opened.error != EBUSY && opened.error != EINTR) return opened.error;
    if (WaitAWhile(-1)) return -1;
  }
}

int FilePrinter::WriteWaiting(std::string_view& text) {
  constexpr size_t kPiece = 4096;
  const std::string name = BaseName(path_);
  while (!text.empty()) {
    if (int err = FileFault("write", name); err != 0) return err;
    ssize_t n = ::write(fd_, text.data(), std::min(kPiece, text.size()));
    if (n > 0) {
      madeEmpty_ = false;
      text.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (WaitAWhile(fd_)) return -1;
      continue;
    }
    return n < 0 ? errno : EIO;
  }
  return 0;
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
    int code = RunPrintCommand(command_, charset_.empty() ? job_ : FromCp437(job_, charset_));
    if (code == 0) {
      job_.clear();
      return;
    }
    Fail(code);  // returning means: try again
  }
}

void PdfPrinter::EndJob() {
  if (job_.empty()) return;
  while (true) {
    int code = WriteJob();
    if (code == 0) {
      job_.clear();
      return;
    }
    Fail(code);  // returning means: try again
  }
}

int PdfPrinter::WriteJob() const {
  std::vector<PrintedPage> pages = PrintedPages(job_);
  if (pages.empty()) return 0;
  struct stat target {};
  bool folder = ::stat(path_.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
  if (!folder && Refuses(path_)) return kDeviceUnavailable;
  std::string pdf;
  if (int err = RenderPdf(pages, paper_, pdf); err != 0) return PrinterCodeForErrno(err);
  return folder ? WriteIntoFolder(pdf) : ReplaceFile(pdf);
}

// A PDF can be printed again: written unflushed, whole or not at all.
int PdfPrinter::WriteIntoFolder(const std::string& pdf) const {
  const LocalTime now = LocalTimeAt(WallTime());
  for (int attempt = 1;; ++attempt) {
    bool taken = false;
    FileOutcome written =
        CreateNew(path_ + "/" + PdfNameInFolder(now, attempt), pdf, Durability::kUnflushed, taken);
    if (taken) continue;
    return written.Ok() ? 0 : PrinterCodeFor(written);
  }
}

// Through a fresh name beside the file, renamed over it when complete: a
// reader never sees half a PDF.
int PdfPrinter::ReplaceFile(const std::string& pdf) const {
  FileOutcome written = ReplaceWhole(path_, pdf, Durability::kUnflushed);
  return written.Ok() ? 0 : PrinterCodeFor(written);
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
  if (target[0] == '|') return std::make_unique<PipePrinter>(target.substr(1), LocaleCharset());
  constexpr std::string_view kPdf = "pdf:";
  if (target.starts_with(kPdf))
    return std::make_unique<PdfPrinter>(target.substr(kPdf.size()), PaperFromEnvironment());
  const char* charset = std::getenv("STACKWISE_PRINTER_CHARSET");
  return std::make_unique<FilePrinter>(target, charset != nullptr && IsUtf8Charset(charset) ? "UTF-8" : "");
}

}  // namespace sw
