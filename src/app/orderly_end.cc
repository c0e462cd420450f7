#include "app/orderly_end.h"

#include "app/program.h"
#include "console/failure.h"

namespace sw {

void SaveSettingsAndDefinables(Program&) {}

void FinishProgram(Program& program) {
  program.con.SetColor(7, 0);
  program.con.Refresh();
  throw ProgramEnd(0);
}

}  // namespace sw
