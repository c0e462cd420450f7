#include "platform/bell_tones.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace sw {

BellTones::BellTones(int fd, bool ownsFd, std::function<double()> now)
    : fd_(fd), ownsFd_(ownsFd), now_(std::move(now)) {}

BellTones::~BellTones() {
  if (ownsFd_) close(fd_);
}

void BellTones::Play(const ToneEvent& tone) {
  if (!timeline_.Add(now_(), tone)) return;
  // Straight to the descriptor, past the screen library's buffer: BEL moves
  // no cursor, so the screen stays as the library believes it is.
  while (write(fd_, "\a", 1) < 0 && errno == EINTR) {
  }
}

std::unique_ptr<ToneBackend> OpenBellTones() {
  auto steadySeconds = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  int fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) return std::make_unique<BellTones>(fd, true, steadySeconds);
  if (isatty(STDOUT_FILENO)) return std::make_unique<BellTones>(STDOUT_FILENO, false, steadySeconds);
  return nullptr;
}

}  // namespace sw
