/*
 * Decides whether a file the user names for output would overwrite one of the collection's own.
 * RefusedOutput returns the reason, or "" when it finds none. It first tests the name and its
 * folder, then looks for a collection file that is the same file under another name.
 */
#include "data/output_paths.h"

#include "text/convert.h"
#include "platform/directory_lock.h"
#include "platform/disk.h"
#include "platform/file_door.h"
#include "data/limits_setting.h"
#include "data/naming.h"
#include "data/record_file.h"
#include "data/report_file.h"
#include "data/userdefs_file.h"
#include "data/value_history.h"

namespace sw {

namespace {

bool IsReportName(std::string_view upper) {
  // The size and the nine-character prefix together leave exactly three characters for the loop,
  // as in SWREPORT.001.
  if (upper.size() != 12 || upper.substr(0, 9) != "SWREPORT.") return false;
  for (char c : upper.substr(9))
    if (c < '0' || c > '9') return false;
  return true;
}

bool IsUserDefinablesName(std::string_view upper) {
  // The size is tested first, so upper[7] exists. USERDEF1.DAT to USERDEF9.DAT match; USERDEF0.DAT
  // does not.
  return upper.size() == 12 && upper.substr(0, 7) == "USERDEF" && upper[7] >= '1' && upper[7] <= '9' &&
         upper.substr(8) == ".DAT";
}

}  // namespace

bool IsCollectionFileName(std::string_view name) {
  const std::string upper = UpperCase(name);
  for (std::string_view fixed : {std::string_view(kSettingsFile), std::string_view(kMemoFile),
                                 std::string_view(kLimitsFileName), std::string_view(kValueHistoryFile),
                                 std::string_view(kLockFileName), std::string_view(kReportIndexFile),
                                 std::string_view(kTemporaryFile), std::string_view(kHistoryJournal)})
    if (upper == fixed) return true;
  return ParseDataFileName(upper).has_value() || !CardFileOfChecklist(upper).empty() ||
         IsUserDefinablesName(upper) || IsReportName(upper) || IsTemporaryName(upper);
}

std::string RefusedOutput(const std::string& path, const std::string& directory) {
  const std::string name = BaseName(path);
  const std::string refusal = "is one of the collection's own files; name another file";
  auto collection = IdentityOf(directory.empty() ? "." : directory, true);
  if (!collection) return {};
  if (IsCollectionFileName(name)) {
    // Folders are compared by identity, not by the text of their paths, so another spelling of the
    // collection's folder is still recognised.
    auto folder = IdentityOf(FolderOf(path), true);
    if (folder && folder->SameFileAs(*collection)) return refusal;
  }
  // Another name of one of them: a file with more than one name is looked
  // for among the collection's.
  auto target = IdentityOf(path);
  // A file with a single name cannot also be listed under a collection name, so the directory
  // search is skipped.
  if (!target || target->names < 2) return {};
  DiskServices disk(directory.empty() ? "." : directory);
  for (const std::string& entry : disk.FindFiles("*.*")) {
    if (!IsCollectionFileName(entry)) continue;
    auto own = IdentityOf(disk.Directory() + "/" + entry);
    if (own && own->SameFileAs(*target)) return refusal;
  }
  return {};
}

}  // namespace sw
