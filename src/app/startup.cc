#include "app/startup.h"

#include "workspace/program.h"
#include "workspace/settings_loading.h"
#include "app/title.h"
#include "text/convert.h"
#include "platform/failure.h"
#include "platform/shell.h"
#include "data/userdefs_file.h"

namespace sw {

namespace {

// The early messages appear where the cursor is, before the screen is ready.
[[noreturn]] void EndWithAlarm(Program& p, const std::string& message) {
  p.ui.AlarmTones();
  p.con.PrintLine(message);
  p.con.Pause(1);
  throw ProgramEnd(1, message);
}

}  // namespace

void StartupChecks(Program& p, const std::string& limitsWarning) {
  p.con.HideCursor();
  if (!p.disk.FileExists("USERDEF1.DAT")) {
    // A name taken by what cannot be read is not missing: the reason is told.
    if (p.disk.NameTaken("USERDEF1.DAT"))
      EndWithAlarm(p, "USERDEF1.DAT cannot be read: " + p.disk.WhyUnreadable("USERDEF1.DAT") + "!");
    EndWithAlarm(p, "USERDEF1.DAT is missing!");
  }
  int64_t space = p.disk.FreeDiskSpace();
  if (space >= 0 && space < 8000 && !p.disk.ReadOnly())
    EndWithAlarm(p, "Not enough disk space for proper operation.  (At least 8K needed)");
  if (!EnoughMemory(65000)) {
    p.con.PrintLine("Not enough memory.");
    throw ProgramEnd(1, "Not enough memory.");
  }
  p.ui.WipeScreen();
  ShowTitle(p.ui);
  ShowLimitsWarning(p, limitsWarning);
  ShowReadingDefinables(p);
  LoadAtStartup(p);
}

}  // namespace sw

