#include "app/orderly_end.h"

#include "app/program.h"
#include "app/title.h"
#include "console/failure.h"
#include "data/userdefs_file.h"

namespace sw {

void SaveSettingsAndDefinables(Program& program) {
  if (program.definablesLoaded) SaveUserDefinables(program.disk, program.defs, program.settings);
}

void FinishProgram(Program& program) {
  LogoFarewell(program.ui);
  program.con.SetColor(7, 0);
  program.con.Refresh();
  throw ProgramEnd(0);
}

}  // namespace sw
