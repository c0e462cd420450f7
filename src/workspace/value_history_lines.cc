#include "workspace/value_history_lines.h"

#include "text/convert.h"
#include "platform/clock.h"
#include "data/naming.h"

namespace sw {

namespace {

// How long the failure is seen on row 24 before the program goes on (a key
// goes on at once); the next screen that draws the row replaces it.
constexpr double kFailureSeconds = 3;

}  // namespace

FileValues ValuesOfFile(const WorkspaceContext& p, const std::string& fileName,
                        const std::vector<CardRecord>& cards) {
  return CardFileValues(UpperCase(fileName), HistoryCardType(p.defs, TypeCodeOf(fileName)), cards);
}

FileValues ValuesOfFile(const WorkspaceContext& p, const std::string& fileName,
                        const std::vector<SetRecord>& sets) {
  return SetFileValues(UpperCase(fileName), HistoryCardType(p.defs, TypeCodeOf(fileName)), sets);
}

void AppendLeftFiles(const WorkspaceContext& p, const std::vector<FileValues>& values, bool tell) {
  HistoryAppend result = AppendValueHistory(p.disk.Directory(), values, WallTime());
  if (result.outcome != HistoryAppend::Outcome::kFailed || !tell || p.historyFailureSaid) return;
  p.historyFailureSaid = true;
  // The reason may name a long path: the row keeps what fits.
  p.ui.StatusMessage(result.Message().substr(0, 80));
  p.con.Pause(kFailureSeconds);
}

void RecordRemovedFile(const WorkspaceContext& p, const std::string& fileName) {
  AppendLeftFiles(p, {FileValues{UpperCase(fileName), HistoryCardType(p.defs, TypeCodeOf(fileName))}},
                  true);
}

}  // namespace sw
