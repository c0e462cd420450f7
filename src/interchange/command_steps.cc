#include "interchange/command_steps.h"

#include "platform/file_door.h"
#include "data/output_paths.h"

namespace sw::interchange {

bool ReadVocabularyFor(const char* command, DiskServices& disk, const CommandIo& io, VocabularyHint hint,
                       Vocabulary& vocabulary) {
  try {
    vocabulary = ReadVocabulary(disk);
    return true;
  } catch (const Failure& failure) {
    io.err << "stackwise " << command << ": the user-definables cannot be read (" << FailureWords(failure.code())
           << ")" << (hint == VocabularyHint::kInit ? "; run 'stackwise --init' in a new collection" : "") << "\n";
    return false;
  }
}

bool SelectTypeCode(const char* command, const Vocabulary& vocabulary, const std::string& typed,
                    const CommandIo& io, std::string& code) {
  code = vocabulary.CodeOfCardType(typed);
  if (typed.empty() || !code.empty()) return true;
  io.err << "stackwise " << command << ": card type '" << typed << "' is not in the card-type list\n";
  return false;
}

std::optional<DirectoryLock> LockCollection(const std::string& directory, std::ostream& err) {
  DirectoryLock lock = DirectoryLock::Acquire(directory);
  if (lock.MayProceed()) return lock;
  err << lock.Message() << "\n";
  return std::nullopt;
}

bool MayWriteOutput(const char* command, const std::string& path, const CommandIo& io) {
  std::string refusal = RefusedOutput(path, io.directory);
  if (refusal.empty()) return true;
  io.err << "stackwise " << command << ": " << path << ": " << refusal << "\n";
  return false;
}

bool WriteWholeFile(const char* command, const std::string& path, const std::string& text,
                    const CommandIo& io) {
  if (!MayWriteOutput(command, path, io)) return false;
  FileOutcome written = ReplaceWhole(path, text, Durability::kFlushed);
  if (written.Ok()) return true;
  io.err << "stackwise " << command << ": " << path << ": cannot be written (" << written.reason << ")\n";
  return false;
}

bool SaveDataFiles(const char* command, DiskServices& disk,
                   const std::vector<std::pair<std::string, std::string>>& files,
                   const std::vector<FileValues>& written, const CommandIo& io) {
  try {
    disk.ReplaceFiles(files);
  } catch (const Failure& failure) {
    io.err << "stackwise " << command << ": the files cannot be written (" << FailureWords(failure.code()) << ")\n";
    return false;
  }
  RecordWrittenFiles(io.directory, written, command, io.err);
  return true;
}

}  // namespace sw::interchange
