#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "platform/charset.h"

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

// Out of space is out of paper; a path that cannot be opened is no printer.
int PrinterCodeForErrno(int err) {
  if (err == ENOSPC || err == EDQUOT) return kOutOfPaper;
  if (err == EIO || err == EAGAIN) return kDeviceFault;
  return kDeviceUnavailable;
}

// The name of a job's PDF in a folder: the local date and time, and from
// the second try on a number.
std::string PdfNameInFolder(const std::tm& now, int attempt) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "PRINT-%Y%m%d-%H%M%S", &now);
  std::string name = stamp;
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name + ".pdf";
}

// Writes the pages into a file opened for it; on failure the file goes.
int WritePdfTo(int fd, const std::string& path, const std::vector<PrintedPage>& pages,
               Paper paper) {
  int err = WritePdf(fd, pages, paper);
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) ::unlink(path.c_str());
  return err;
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
    if (err == kCancelled) return;  // the rest of the job is dropped
    Fail(PrinterCodeForErrno(err));  // returning means: try again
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
  while (true) {
    // O_NONBLOCK: a pipe without a reader or a device that is not ready
    // must not hold the program in open().
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd_ >= 0) return 0;
    int err = errno;
    struct stat st {};
    const bool pipeWithoutReader = err == ENXIO && ::stat(path_.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    if (!pipeWithoutReader && err != EAGAIN && err != EBUSY && err != EINTR) return err;
    if (WaitAWhile(-1)) return -1;
  }
}

int FilePrinter::WriteWaiting(std::string_view& text) {
  constexpr size_t kPiece = 4096;
  while (!text.empty()) {
    ssize_t n = ::write(fd_, text.data(), std::min(kPiece, text.size()));
    if (n > 0) {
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
  return folder ? WriteIntoFolder(pages) : ReplaceFile(pages);
}

int PdfPrinter::WriteIntoFolder(const std::vector<PrintedPage>& pages) const {
  std::time_t now = std::time(nullptr);
  std::tm local {};
  ::localtime_r(&now, &local);
  for (int attempt = 1;; ++attempt) {
    std::string path = path_ + "/" + PdfNameInFolder(local, attempt);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return PrinterCodeForErrno(errno);
    int err = WritePdfTo(fd, path, pages, paper_);
    return err == 0 ? 0 : PrinterCodeForErrno(err);
  }
}

// Through a fresh name beside the file, renamed over it when complete: a
// reader never sees half a PDF.
int PdfPrinter::ReplaceFile(const std::vector<PrintedPage>& pages) const {
  size_t slash = path_.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path_.substr(0, slash);
  std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  std::string temporary = folder + "/." + name + ".XXXXXX";
  int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return PrinterCodeForErrno(errno);
  // mkostemp makes the file private; the PDF gets the mode a new file gets.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0644 & ~mask);
  int err = WritePdfTo(fd, temporary, pages, paper_);
  if (err == 0 && ::rename(temporary.c_str(), path_.c_str()) != 0) {
    err = errno;
    ::unlink(temporary.c_str());
  }
  return err == 0 ? 0 : PrinterCodeForErrno(err);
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
