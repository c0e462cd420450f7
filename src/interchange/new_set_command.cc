// stackwise new-set: another user-definable set, copied from one there is.
#include "text/convert.h"
#include "interchange/collection.h"
#include "interchange/command_steps.h"
#include "interchange/commands.h"

namespace sw::interchange {

int MakeNewSet(const NewSetOptions& options, const CommandIo& io) {
  if (options.set < 2 || options.set > kSetCount || options.from < 1 || options.from > kSetCount ||
      options.set == options.from) {
    io.err << "stackwise new-set: the new set is 2 to 9 and --from another set, 1 to 9\n";
    return 2;
  }
  std::optional<DirectoryLock> lock = LockCollection(io.directory, io.err);
  if (!lock) return 1;
  DiskServices disk(io.directory);
  const std::string target = SetFileName(options.set);
  const std::string source = SetFileName(options.from);
  if (disk.FileExists(target)) {
    io.err << "stackwise new-set: " << target << " is there already; it is left as it is\n";
    return 1;
  }
  if (!disk.FileExists(source)) {
    io.err << "stackwise new-set: " << source << " wasn't found in this directory\n";
    return 1;
  }
  try {
    disk.WriteTextBytes(target, ReadFileBytes(disk, source), Durability::kFlushed);
    // The set screen shows each set's memo line beside its number.
    SetMemos memos;
    if (disk.FileExists(kMemoFile)) {
      std::vector<std::string> lines = disk.ReadTextFile(kMemoFile);
      for (size_t i = 0; i < memos.memos.size() && i < lines.size(); ++i)
        memos.memos[i] = FixedText(lines[i], kMemoWidth);
    }
    memos.memos[static_cast<size_t>(options.set - 1)] = FixedText("Copy of " + source, kMemoWidth);
    WriteMemos(disk, memos);
  } catch (const Failure& failure) {
    io.err << "stackwise new-set: " << target << ": cannot be written (" << FailureWords(failure.code()) << ")\n";
    return 1;
  }
  io.out << "created  " << target << " (a copy of " << source << ")\n";
  return 0;
}

}  // namespace sw::interchange
