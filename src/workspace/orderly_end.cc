/*
 * Holds the steps that end a run: writing the settings back, saving the open file without a
 * question, and leaving by an exception.
 */
#include "workspace/orderly_end.h"

#include "workspace/program.h"
#include "platform/failure.h"
#include "data/userdefs_file.h"
#include "workspace/record_table.h"
#include "workspace/value_history_lines.h"

namespace sw {

void SaveSettingsAndDefinables(Program& program) {
  // A read-only collection keeps what it has: a /VIEW= of this run is not
  // written back.
  if (program.definablesLoaded && !program.disk.ReadOnly()) SaveUserDefinables(program.disk, program.defs, program.settings);
}

void SaveOpenFileQuietly(Program& p) {
  DiskServices::FailuresThrown quietly(p.disk);
  // The name must match as well, so that the table in memory is never written over another file.
  if (!p.selection.isSetFile && p.disk.IsOpen(1) && p.disk.OpenName(1) == p.selection.fileName) {
    try {
      // The history line comes second: a save that throws skips it.
      SaveCardFile(p.disk, p.cards, p.selection.fileName);
      RecordLeftFile(WorkspaceContextOf(p), p.cards, p.selection.fileName, false);
    } catch (...) {
    }
  }
  if (p.saveOpenSetFile) p.saveOpenSetFile(p);
}

// Saves nothing itself. Throwing unwinds the stack, so callers must let ProgramEnd pass.
void FinishProgram(Program& program) {
  if (program.farewell) program.farewell(program.ui);
  program.con.SetColor(7, 0);
  program.con.Refresh();
  throw ProgramEnd(0);
}

}  // namespace sw
