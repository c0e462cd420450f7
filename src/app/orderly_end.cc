/*
 * Writes data held in memory back to disk and ends the program; FinishProgram itself saves
 * nothing, so callers run the saves first.
 */
#include "app/orderly_end.h"

#include "app/program.h"
#include "app/title.h"
#include "console/failure.h"
#include "data/card_file.h"
#include "data/userdefs_file.h"

namespace sw {

void SaveSettingsAndDefinables(Program& program) {
  // Ending before the definables were loaded must not overwrite the stored ones.
  if (program.definablesLoaded) SaveUserDefinables(program.disk, program.defs, program.settings);
}

void SaveOpenFileQuietly(Program& p) {
  DiskServices::FailuresThrown quietly(p.disk);
  // Unless file 1 is open under the selected name, the table may not belong to that file.
  if (!p.selection.isSetFile && p.disk.IsOpen(1) && p.disk.OpenName(1) == p.selection.fileName) {
    try {
      SaveCardFile(p.disk, p.cards, p.selection.fileName);
    } catch (...) {
    }
  }
  if (p.saveOpenSetFile) p.saveOpenSetFile(p);
}

void FinishProgram(Program& program) {
  LogoFarewell(program.ui);
  program.con.SetColor(7, 0);
  program.con.Refresh();
  throw ProgramEnd(0);
}

}  // namespace sw
