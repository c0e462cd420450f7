// The steps the commands share at their start and end: reading the
// vocabulary, the card type a --type option names, the directory lock, a
// table written whole, and changed data files saved. Each says its own
// refusal on `io.err` as "stackwise COMMAND: ..." (the lock in its own
// words) and leaves the exit status to the caller.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/directory_lock.h"
#include "platform/file_door.h"
#include "interchange/collection.h"
#include "interchange/commands.h"
#include "interchange/history_record.h"

namespace sw::interchange {

// How a refusal to read the user-definables ends.
enum class VocabularyHint {
  kNone,  // the reason alone
  kInit,  // and the advice to run 'stackwise --init' in a new collection
};

// Reads the collection's vocabulary into `vocabulary`; false once the
// reason it cannot be read has been said.
bool ReadVocabularyFor(const char* command, DiskServices& disk, const CommandIo& io, VocabularyHint hint,
                       Vocabulary& vocabulary);

// Sets `code` to the card-type code a --type option names ("" for every
// card type when `typed` is empty); false once a name the list lacks has
// been refused.
bool SelectTypeCode(const char* command, const Vocabulary& vocabulary, const std::string& typed,
                    const CommandIo& io, std::string& code);

// The lock of the collection's directory for a command that changes files,
// or nullopt once the reason it may not proceed has been said on `err` (a
// directory where no lock can be made is read-only for it). The temporary
// files a killed run left are removed once the lock is held.
std::optional<DirectoryLock> LockCollection(const std::string& directory, std::ostream& err);

// Whether an output may go to `path`: never onto one of the collection's
// own files. False once "PATH: is one of the collection's own files" has
// been said.
bool MayWriteOutput(const char* command, const std::string& path, const CommandIo& io);

// Writes `text` to `path` whole through the file door: under a fresh
// temporary name first, flushed, renamed over `path` only when all of it
// was written, so a failure never leaves half a table behind; a link or a
// device in place of `path`, or a collection's own file, is refused. False
// once "PATH: cannot be written (REASON)" or the refusal has been said.
bool WriteWholeFile(const char* command, const std::string& path, const std::string& text,
                    const CommandIo& io);

// Reads the table a command was given whole into `text`: the file at
// `path`, or `input` (standard input unless given) for "-". False once
// "PATH: cannot be read" has been said.
bool ReadTableFile(const char* command, const std::string& path, const CommandIo& io, std::istream* input,
                   std::string& text);
// A table that may be long, read on a piece at a time: from a file as the
// pieces are wanted, or out of what standard input gave, read whole.
class TableStream {
 public:
  // False, once said why, when the table cannot be read.
  bool Open(const char* command, const std::string& path, const CommandIo& io, std::istream* input);
  // The table's length when it was opened.
  size_t Length() const;
  // Appends the next `most` bytes to `into`, fewer only at the end. False on
  // a fault (Fault says what), for this and every later call.
  bool ReadOn(std::string& into, size_t most);
  bool AtEnd() const;
  const std::string& Fault() const { return fault_; }

 private:
  bool fromFile_ = false;
  NamedFileStream file_;
  std::string piped_;  // what standard input gave
  size_t pipedAt_ = 0;
  std::string fault_;
};

// Whether a command that takes a table's rows writes them, said on `out`
// when it does not: never on a dry run, and with rows refused only when
// --partial asks for the others.
bool MayWriteRows(bool dryRun, bool partial, int refused, std::ostream& out);

// Replaces the data `files` (name, whole new bytes) in one safe save and
// appends the history lines of their `written` values. False once the
// failure has been said; then no file has changed and nothing is appended
// (a file that is read-only refuses the whole save). The files `given`
// names follow, their bytes given to the disk with their copies
// (DiskServices::GiveAhead).
bool SaveDataFiles(const char* command, DiskServices& disk,
                   const std::vector<std::pair<std::string, std::string>>& files,
                   const std::vector<FileValues>& written, const CommandIo& io,
                   const std::vector<std::string>& given = {});

}  // namespace sw::interchange
