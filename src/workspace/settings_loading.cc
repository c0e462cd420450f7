#include "workspace/settings_loading.h"

#include <string>

#include "text/convert.h"
#include "data/collection_limits.h"
#include "data/limits_setting.h"
#include "data/userdefs_file.h"
#include "workspace/program.h"

namespace sw {

namespace {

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

}  // namespace

void ShowReadingDefinables(Program& p) {
  p.ui.StatusMessage("Reading definables...");
  p.con.ShowThinCursor();
}

std::string ReadCollectionLimits(Program& p) {
  LimitsSetting setting = ReadLimitsSetting(p.disk);
  p.limits = CollectionLimits::Of(setting.kind, YearOfDate(p.clock.Today()));
  p.cards.capacity = p.limits.cardsPerFile;
  return setting.warning;
}

void ShowLimitsWarning(Program& p, const std::string& warning) {
  if (warning.empty()) return;
  p.ui.AlarmTones();
  p.ui.StatusMessage(warning);
  p.con.ShowThinCursor();
  p.con.Pause(3);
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
