#include "data/viewer_trust.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/file_door.h"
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

// Writes the bytes to a fresh temporary file beside the target and renames
// it over the target once they are on the disk; the folder is made
// private when missing.
bool ReplaceFile(const std::string& file, const std::string& bytes) {
  if (!MakePrivateFolder(FolderOf(file))) return false;
  return ReplaceWhole(file, bytes, Durability::kFlushed).Ok();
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

std::string FullDirectoryPath(const std::string& directory) { return FullPathOf(directory); }

}  // namespace sw
