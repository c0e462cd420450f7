// The value history as the workspaces keep it: whenever the program leaves
// a data file, a line in SWVALUE.CSV when the file's values moved since its
// last line there. The save comes first and never waits on the history: an
// append that fails changes nothing, and the first failure of a run is said
// on row 24.
#pragma once

#include <string>
#include <vector>

#include "data/value_history.h"
#include "workspace/contexts.h"
#include "workspace/record_table.h"

namespace sw {

// The values of the records of a data file, named by the file's name
// (TOPSBSBL.D92) and the card type its code (BSBL) stands for.
FileValues ValuesOfFile(const WorkspaceContext& workspace, const std::string& fileName,
                        const std::vector<CardRecord>& cards);
FileValues ValuesOfFile(const WorkspaceContext& workspace, const std::string& fileName,
                        const std::vector<SetRecord>& sets);

// Appends the lines of files the program leaves or removed. With `tell`
// false nobody is told of a failure (the program is ending by a hangup or
// a failure); otherwise the first failure of the run shows its message on
// row 24 for a moment, and the program goes on.
void AppendLeftFiles(const WorkspaceContext& workspace, const std::vector<FileValues>& values, bool tell);

// A data file the program leaves, saved with the table's records; nothing
// when the save left the file without them.
template <class Record>
void RecordLeftFile(const WorkspaceContext& p, const RecordTable<Record>& table, const std::string& fileName,
                    bool tell = true) {
  if (table.notInFile) return;
  AppendLeftFiles(p, {ValuesOfFile(p, fileName, table.records)}, tell);
}

// A data file the program removed: its last line holds zeros (nothing is
// written for a file the history never knew).
void RecordRemovedFile(const WorkspaceContext& workspace, const std::string& fileName);

}  // namespace sw
