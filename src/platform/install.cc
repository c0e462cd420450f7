/*
 * Locates installed files by trying candidate paths in order, starting from the running program's
 * own location and falling back to the compiled-in STACKWISE_SHARE_DIR. The file checks report
 * through error codes, so a failed check counts as not found and the search moves on. A returned
 * path is not proof that anything exists there.
 */
#include "platform/install.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace sw {

namespace {

// The program's own path; empty when the system does not say.
std::filesystem::path ProgramFile() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe;
}

}  // namespace

std::string ManualPath() {
  std::error_code ec;
  auto exe = ProgramFile();
  // Two parents up drop the program's name and its folder: /opt/sw/bin/prog gives /opt/sw.
  auto installed = (exe.empty() ? std::filesystem::path("/usr/local") : exe.parent_path().parent_path()) /
                   "share/doc/stackwise/MANUAL.md";
  auto source = std::filesystem::path(STACKWISE_SHARE_DIR).parent_path() / "docs/MANUAL.md";
  // With neither file present, the installed path is still returned.
  if (!std::filesystem::exists(installed, ec) && std::filesystem::exists(source, ec))
    return source.string();
  return installed.string();
}

std::string DefaultsFolder() {
  if (const char* share = std::getenv("STACKWISE_SHARE")) return (std::filesystem::path(share) / "defaults").string();
  std::error_code ec;
  auto exe = ProgramFile();
  if (!exe.empty()) {
    for (auto dir : {exe.parent_path() / "../share/stackwise/defaults", exe.parent_path() / "../share/defaults"}) {
      if (std::filesystem::is_directory(dir, ec)) return dir.string();
    }
  }
  return (std::filesystem::path(STACKWISE_SHARE_DIR) / "defaults").string();
}

std::vector<std::string> RegularFilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    // is_regular_file follows links, so only the second test keeps out a link to a file.
    if (it->is_regular_file(kind) && !it->is_symlink(kind)) names.push_back(it->path().filename().string());
  }
  return names;
}

}  // namespace sw
