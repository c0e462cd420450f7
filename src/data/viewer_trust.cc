#include "data/viewer_trust.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/private_file.h"

namespace sw {

namespace {

constexpr char kFilePath[] = "stackwise/trusted-viewers";
constexpr char kHeading[] =
    "# Report viewers STACKWISE may run: the viewer, a tab, the collection's directory.\n";

// A name or path that a line of the file cannot hold is never trusted.
bool FitsOnALine(std::string_view text) {
  return !text.empty() && text.find_first_of("\t\r\n") == std::string_view::npos;
}

std::string LineOf(const std::string& directory, const std::string& viewer) {
  return viewer + "\t" + directory + "\n";
}

// The file's bytes; the empty text for a missing file, nothing when it
// cannot be read or is not to be believed.
std::optional<std::string> ReadAll(const std::string& file) {
  PrivateFileRead read = ReadPrivateFile(file);
  if (!read.ignored.empty()) return std::nullopt;
  return read.bytes;
}

// Only a whole line, byte for byte, trusts.
bool HoldsLine(const std::string& bytes, const std::string& line) {
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    size_t length = end == std::string::npos ? bytes.size() - start : end + 1 - start;
    if (std::string_view(bytes).substr(start, length) == line) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The folder of the file, made when missing: readable by its user only.
bool MakeFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return true;
  std::filesystem::create_directories(folder.parent_path(), ec);
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// Writes the bytes to a fresh temporary file beside the target and renames
// it over the target once they are on the disk.
bool ReplaceFile(const std::string& file, const std::string& bytes) {
  std::filesystem::path target(file);
  if (!MakeFolder(target.parent_path())) return false;
  std::string temporary = file + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  written = ::close(fd) == 0 && written;
  if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

}  // namespace

std::string ViewerTrust::DefaultFile() {
  // A relative XDG_CONFIG_HOME is to be ignored, as the XDG rules say.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/" + kFilePath;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/" + kFilePath;
  return {};
}

bool ViewerTrust::Trusts(const std::string& directory, const std::string& viewer) const {
  if (file_.empty() || !FitsOnALine(directory) || !FitsOnALine(viewer)) return false;
  std::optional<std::string> bytes = ReadAll(file_);
  return bytes && HoldsLine(*bytes, LineOf(directory, viewer));
}

bool ViewerTrust::Remember(const std::string& directory, const std::string& viewer) {
  if (file_.empty() || !FitsOnALine(directory) || !FitsOnALine(viewer)) return false;
  std::optional<std::string> bytes = ReadAll(file_);
  if (!bytes) return false;
  std::string line = LineOf(directory, viewer);
  if (HoldsLine(*bytes, line)) return true;
  if (bytes->empty()) *bytes = kHeading;
  if (bytes->back() != '\n') *bytes += '\n';
  return ReplaceFile(file_, *bytes + line);
}

std::string ViewerTrust::Ignored() const {
  return file_.empty() ? std::string() : ReadPrivateFile(file_).ignored;
}

std::string FullDirectoryPath(const std::string& directory) {
  char* resolved = ::realpath(directory.c_str(), nullptr);
  if (resolved == nullptr) return {};
  std::string path(resolved);
  std::free(resolved);
  return path;
}

}  // namespace sw
