#include "interchange/command_steps.h"

#include <algorithm>
#include <iostream>
#include <iterator>

#include "platform/clock.h"
#include "platform/file_door.h"
#include "data/output_paths.h"
#include "text/convert.h"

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
  // An empty `typed` passes whatever the lookup gave; a typed name passes when it has a code.
  if (typed.empty() || !code.empty()) return true;
  io.err << "stackwise " << command << ": card type '" << typed << "' is not in the card-type list\n";
  return false;
}

std::optional<DirectoryLock> LockCollection(const std::string& directory, std::ostream& err) {
  DirectoryLock lock = DirectoryLock::Acquire(directory);
  if (!lock.MayWrite()) {
    err << lock.Message() << "\n";
    return std::nullopt;
  }
  // The holder of the lock clears what a killed run left behind.
  DiskServices disk(directory);
  disk.RemoveLeftoverTemporaries();
  RecordHistoryJournal(disk, "", err);
  return lock;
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

bool ReadTableFile(const char* command, const std::string& path, const CommandIo& io, std::istream* input,
                   std::string& text) {
  if (path == "-") {
    std::istream& in = input ? *input : std::cin;
    text.assign(std::istreambuf_iterator<char>(in), {});
    return true;
  }
  // A pipe or a device in place of the table is refused, never waited on.
  const std::string reason = ReadNamedFile(path, text).reason;
  if (!reason.empty()) {
    io.err << "stackwise " << command << ": " << EscapedText(path) << ": cannot be read (" << reason << ")\n";
    return false;
  }
  return true;
}

bool TableStream::Open(const char* command, const std::string& path, const CommandIo& io, std::istream* input) {
  fromFile_ = path != "-";
  if (!fromFile_) return ReadTableFile(command, path, io, input, piped_);
  const std::string reason = file_.Open(path).reason;
  if (!reason.empty()) {
    io.err << "stackwise " << command << ": " << EscapedText(path) << ": cannot be read (" << reason << ")\n";
    return false;
  }
  return true;
}

size_t TableStream::Length() const { return fromFile_ ? file_.OpenedLength() : piped_.size(); }

bool TableStream::AtEnd() const { return fromFile_ ? file_.AtEnd() : pipedAt_ == piped_.size(); }

bool TableStream::ReadOn(std::string& into, size_t most) {
  if (!fromFile_) {
    const size_t taken = std::min(most, piped_.size() - pipedAt_);
    into.append(piped_, pipedAt_, taken);
    pipedAt_ += taken;
    return true;
  }
  if (!fault_.empty()) return false;
  fault_ = file_.ReadOn(into, most).reason;
  return fault_.empty();
}

bool MayWriteRows(bool dryRun, bool partial, int refused, std::ostream& out) {
  if (dryRun) {
    out << "Nothing written (--dry-run).\n";
    return false;
  }
  if (refused == 0 || partial) return true;
  out << "Nothing written: " << refused << (refused == 1 ? " row" : " rows")
      << " refused (--partial imports the others).\n";
  return false;
}

bool SaveDataFiles(const char* command, DiskServices& disk,
                   const std::vector<std::pair<std::string, std::string>>& files,
                   const std::vector<FileValues>& written, const CommandIo& io,
                   const std::vector<std::string>& given) {
  // A file the user made read-only keeps what it has.
  std::vector<std::string> names;
  names.reserve(files.size() + given.size());
  for (const auto& file : files) names.push_back(file.first);
  names.insert(names.end(), given.begin(), given.end());
  const std::vector<std::string> readOnly = disk.ReadOnlyAmong(names);
  if (!readOnly.empty()) {
    io.err << "stackwise " << command << ": cannot write";
    for (const std::string& name : readOnly) io.err << " " << name;
    io.err << " (read-only); nothing written\n";
    return false;
  }
  // The history lines go into the journal first: a run killed among the
  // renames leaves them for the next holder of the lock. The journal is
  // flushed by the same syncfs as the files' copies, before any rename; a
  // crash before then leaves every file old, and a journal's line is only
  // ever recorded for a file that holds its values.
  const int64_t now = WallTime();
  if (!written.empty() && !WriteHistoryJournal(disk, written, now)) {
    io.err << "stackwise " << command << ": the files cannot be written (" << kHistoryJournal
           << ": " << disk.LastProblem().reason << ")\n";
    return false;
  }
  try {
    disk.ReplaceFiles(files, given);
  } catch (const Failure& failure) {
    io.err << "stackwise " << command << ": the files cannot be written (" << FailureWords(failure.code()) << ")\n";
    // A rename that failed leaves the files renamed before it replaced.
    RecordHistoryJournal(disk, command, io.err);
    return false;
  }
  if (RecordWrittenFiles(io.directory, written, command, io.err, now)) disk.DiscardFile(kHistoryJournal);
  return true;
}

}  // namespace sw::interchange
