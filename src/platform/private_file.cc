#include "platform/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace sw {

namespace {

// Why the open file is not to be believed; "" when it may be.
std::string ReasonToIgnore(const struct stat& st) {
  if (st.st_uid != ::geteuid()) return "another user's";
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "writable by others";
  return {};
}

}  // namespace

PrivateFileRead ReadPrivateFile(const std::string& path) {
  PrivateFileRead read;
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) read.bytes = std::string();
    if (errno == ELOOP) read.ignored = "a link";
    return read;
  }
  struct stat st {};
  // A folder, a pipe or a device where the file belongs is not read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return read;
  }
  read.ignored = ReasonToIgnore(st);
  if (!read.ignored.empty()) {
    ::close(fd);
    return read;
  }
  std::string bytes;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return read;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  read.bytes = std::move(bytes);
  return read;
}

}  // namespace sw
