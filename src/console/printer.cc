#include "console/printer.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace sw {

void Printer::Line(std::string_view text) {
  Send(text);
  Send("\r\n");
}

void Printer::FormFeed() { Send("\x0c\r\n"); }

void Printer::Fail(int code) {
  if (!onFailure_) throw Failure(code);
  onFailure_(code);
}

FilePrinter::~FilePrinter() { EndJob(); }

void FilePrinter::Send(std::string_view text) {
  while (true) {
    if (fd_ < 0) fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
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
  while (true) {
    std::signal(SIGPIPE, SIG_IGN);
    // The command's own messages ("request id is ...") must not reach the screen.
    std::string command = "{ " + command_ + "\n} >/dev/null 2>&1";
    FILE* pipe = ::popen(command.c_str(), "w");
    bool ok = false;
    if (pipe != nullptr) {
      ok = std::fwrite(job_.data(), 1, job_.size(), pipe) == job_.size();
      int status = ::pclose(pipe);
      ok = ok && status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (ok) {
      job_.clear();
      return;
    }
    Fail(kDeviceUnavailable);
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
