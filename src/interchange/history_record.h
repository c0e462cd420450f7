// The value history as the commands keep it: the values of the data files
// they read or wrote, and the append after a command changed files, whose
// failure is said once and never fails the command.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "interchange/collection.h"
#include "data/value_history.h"

namespace sw::interchange {

// The card type a file's name stands for, as UTF-8 text: the list's name,
// or the file's code when the list has none.
std::string CardTypeText(const Vocabulary& vocabulary, const DataFileName& file);

// The values of every data file of the directory within the collection's
// limits, read through the collection reader. A file outside the limits or
// not read whole is named on `err` as "stackwise COMMAND: FILE: why" and
// left out (a value it does not hold is never recorded); `whole` becomes
// false then.
std::vector<FileValues> PresentValues(DiskServices& disk, const Vocabulary& vocabulary,
                                      const char* command, std::ostream& err, bool& whole);

// Writes the journal of the lines `written` will need; false when it
// cannot be written (then no file may be replaced). It replaces the old
// journal in one rename but waits for no disk: the DiskServices::ReplaceFiles
// that follows flushes it with the files' copies, before any rename.
bool WriteHistoryJournal(DiskServices& disk, const std::vector<FileValues>& written, int64_t now);
// Appends the journal's lines of the files that hold its values now (those
// a killed or failed save did replace), with the journal's time, and
// removes the journal. A failure is said on `err` ("stackwise COMMAND: ...",
// or "stackwise: ..." without a command) and keeps the journal.
void RecordHistoryJournal(DiskServices& disk, const std::string& command, std::ostream& err);

// Appends the history lines of files a command has just written. A failure
// is said once on `err`, prefixed by the command's name; it never changes
// the command's outcome. The caller holds the directory lock.
// False when the append failed. `now` is the lines' time.
bool RecordWrittenFiles(const std::string& directory, const std::vector<FileValues>& written,
                        const std::string& command, std::ostream& err,
                        int64_t now = WallTime());

}  // namespace sw::interchange
