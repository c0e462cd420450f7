#include "app/startup.h"

#include "app/program.h"
#include "app/title.h"
#include "console/convert.h"
#include "console/failure.h"
#include "console/shell.h"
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

bool HasSwitch(const Program& p, const char* text) {
  return p.ui.CommandLine().find(text) != std::string::npos;
}

// The /VIEW= value: everything after the first "=" of the command line.
std::string ViewerSwitchValue(const Program& p) {
  const std::string& line = p.ui.CommandLine();
  size_t equals = line.find('=');
  return equals == std::string::npos ? std::string() : Trim(UpperCase(line.substr(equals + 1)));
}

// The set file the command line names: the first of /2 ... /9 found.
std::string ChosenSetFile(const Program& p) {
  for (int set = 2; set <= 9; ++set)
    if (HasSwitch(p, ("/" + std::to_string(set)).c_str())) return SetFileName(set);
  return SetFileName(1);
}

// A viewer the user names on the command line may run in this collection
// from now on, also on later runs that read it from the settings file.
void TrustViewerNamedByTheUser(Program& p, const std::string& viewer) {
  p.viewerNamedOnCommandLine = true;
  std::string directory = FullDirectoryPath(p.disk.Directory());
  if (!p.viewerTrust.Trusts(directory, viewer)) p.viewerTrust.Remember(directory, viewer);
}

void ShowReadingDefinables(Program& p) {
  p.ui.StatusMessage("Reading definables...");
  p.con.ShowThinCursor();
}

}  // namespace

void StartupChecks(Program& p) {
  p.con.HideCursor();
  if (!p.disk.FileExists("USERDEF1.DAT")) {
    // A name taken by what cannot be read is not missing: the reason is told.
    if (p.disk.NameTaken("USERDEF1.DAT"))
      EndWithAlarm(p, "USERDEF1.DAT cannot be read: " + p.disk.WhyUnreadable("USERDEF1.DAT") + "!");
    EndWithAlarm(p, "USERDEF1.DAT is missing!");
  }
  int64_t space = p.disk.FreeDiskSpace();
  if (space >= 0 && space < 8000)
    EndWithAlarm(p, "Not enough disk space for proper operation.  (At least 8K needed)");
  if (!EnoughMemory(65000)) {
    p.con.PrintLine("Not enough memory.");
    throw ProgramEnd(1, "Not enough memory.");
  }
  p.ui.WipeScreen();
  ShowTitle(p.ui);
  ShowReadingDefinables(p);
  LoadAtStartup(p);
}

void LoadAtStartup(Program& p) {
  ReadSettingsFile(p.disk, p.defs, p.settings);
  if (HasSwitch(p, "/0")) p.settings.reportFileName = "SWREPORT.000";
  p.viewerNamedOnCommandLine = false;
  if (HasSwitch(p, "/VIEW=")) {
    std::string viewer = ViewerSwitchValue(p);
    if (viewer.empty() || viewer.size() > 8) {
      p.ui.AlarmTones();
      p.ui.ClearRow24(15, 3);
      p.ui.CenterText(24, "Improper command line switch (page 14)!  Press any key to continue...");
      p.con.ShowThinCursor();
      p.con.GetKey();
      p.ui.ClearRow24(15, 3);
      viewer = "VIEW";
    } else {
      TrustViewerNamedByTheUser(p, viewer);
    }
    p.settings.reportViewer = viewer;
  }
  std::string setFile = ChosenSetFile(p);
  if (!p.disk.FileExists(setFile)) {
    p.ui.AlarmTones();
    p.ui.StatusMessage("Missing " + setFile + "!  Loading default file USERDEF1.DAT...");
    p.con.ShowThinCursor();
    p.con.Pause(3);
    ShowReadingDefinables(p);
    setFile = SetFileName(1);
  }
  ReadSetFile(p.disk, p.defs, setFile);
  p.definablesLoaded = true;
}

}  // namespace sw

