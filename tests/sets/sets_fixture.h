// Small set files made in code, and the sets workspace opened on them as
// the main flow leaves the screen.
#pragma once

#include <string>
#include <vector>

#include "workspace/program.h"
#include "workspace/workspace_screen.h"
#include "text/convert.h"
#include "data/set_file.h"
#include "workspace/record_table.h"
#include "sets/sets_screen.h"
#include "sets/sets_workspace.h"
#include "records.h"
#include "test_program.h"

namespace sw::test {

inline const char* kSetFileName = "TOPSBSBL.SET";
inline const char* kMixedSetFileName = "MIXDBSBL.SET";

inline std::vector<SetRecord> ReadSetFile(const TempDir& dir, const std::string& name) {
  return RecordsOf<SetRecord>(dir.Read(name));
}

// A set file of the selection (TOPPS baseball, or mixed when manufacturer
// is empty) written with these sets, and the workspace screen drawn with
// set 1 shown, as the workspace's open cycle leaves it; no tone made yet.
inline void OpenSets(TestProgram& t, const std::vector<SetRecord>& sets,
                     const std::string& manufacturer = "TOPPS") {
  Program& p = t.program;
  p.selection.cardType = "BASEBALL";
  p.selection.cardTypeCode = "BSBL";
  p.selection.manufacturer = manufacturer.empty() ? "" : FixedText(manufacturer, 12);
  p.selection.year = "SETs";
  p.selection.isSetFile = true;
  p.selection.fileName = manufacturer.empty() ? kMixedSetFileName : kSetFileName;
  t.dir.Write(p.selection.fileName, FileOf(sets));
  DrawMenu(ViewOf(p));
  ShowFileTitle(ViewOf(p));
  DrawSetsWindow(SetContextOf(p));
  OpenSetFile(p.ui, p.disk, p.sets, p.selection.fileName);
  if (p.sets.Count() > 0) ShowSet(SetContextOf(p), p.sets.At(1), 1, p.sets.Count());
  DrawHelpLine(ViewOf(p));
  t.sound.ForgetMade();
}

// Runs one command of the sets workspace, then shows the current set as its
// command loop does. False when the command ended the open cycle.
inline bool RunKey(TestProgram& t, const std::string& key) {
  const AfterCommand after = RunSetCommand(SetContextOf(t.program), key);
  if (after == AfterCommand::kRedisplay) ShowCurrentSet(SetContextOf(t.program));
  return after != AfterCommand::kLeaveFile;
}

inline const std::vector<ToneEvent> kRefuseTones = {{400, 1}, {100, 2}};

}  // namespace sw::test
