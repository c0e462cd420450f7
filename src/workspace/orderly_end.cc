#include "workspace/orderly_end.h"

#include "workspace/program.h"
#include "console/failure.h"
#include "data/userdefs_file.h"

namespace sw {

void SaveSettingsAndDefinables(Program& program) {
  if (program.definablesLoaded) SaveUserDefinables(program.disk, program.defs, program.settings);
}

void FinishProgram(Program& program) {
  if (program.farewell) program.farewell(program.ui);
  program.con.SetColor(7, 0);
  program.con.Refresh();
  throw ProgramEnd(0);
}

}  // namespace sw
