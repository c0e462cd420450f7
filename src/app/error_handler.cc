#include "app/error_handler.h"

#include "workspace/orderly_end.h"
#include "workspace/program.h"
#include "workspace/workspace_screen.h"
#include "platform/keys.h"
#include "text/convert.h"
#include "platform/failure.h"

namespace sw {

namespace {

// Clears the handler's re-entry guard however the handler is left.
struct HandlerGuard {
  explicit HandlerGuard(bool& active) : active_(active) { active_ = true; }
  ~HandlerGuard() { active_ = false; }
  bool& active_;
};

void AlarmAndClear(Program& p) {
  p.ui.AlarmTones();
  p.ui.ClearStatusRow(15);
}

// Thin cursor, one key, then row 24 cleared with the cursor hidden. The
// key is read whole, so an extended key leaves no scan code behind to be
// taken for a command.
std::string WaitAndClear(Program& p) {
  p.con.ShowThinCursor();
  std::string key = p.con.GetKey();
  p.ui.ClearStatusRow(15);
  return key;
}

[[noreturn]] void EndOnClearedScreen(Program& p, const std::string& message) {
  SaveOpenFileQuietly(p);
  p.con.SetColor(7, 0);
  p.con.ClearScreen();
  p.con.PrintLine();
  p.con.PrintLine(message);
  p.disk.CloseAll();
  throw ProgramEnd(1, message);
}

// The file and the reason the disk met, as "SW_USER.DAT: disk full"; empty
// when the failure named none.
std::string ProblemLine(const Program& p) {
  const DiskServices::Problem& problem = p.disk.LastProblem();
  if (problem.name.empty()) return {};
  return problem.name + ": " + problem.reason;
}

// An ending message on the cleared screen, the file and the reason on the
// row below it. The open file is saved first where the disk allows.
[[noreturn]] void EndWithDiskMessage(Program& p, const std::string& message, bool pause) {
  const std::string detail = ProblemLine(p);
  p.ui.AlarmTones();
  SaveOpenFileQuietly(p);
  p.con.SetColor(7, 0);
  p.con.ClearScreen();
  p.con.PrintLine();
  p.con.PrintLine(message);
  if (!detail.empty()) p.con.PrintLine(detail);
  if (pause) p.con.Pause(1);
  p.disk.CloseAll();
  throw ProgramEnd(1, detail.empty() ? message : message + "\n" + detail);
}

// What failed on row 23 and the choice on row 24, with the alarm; row 23
// comes back as it was. True when the answer was [ESC], false for any other
// key (try again).
bool AskTryAgainOrEscape(Program& p, const std::string& what, const std::string& choice) {
  ScreenSave row23 = p.ui.SaveRows(23, 23);
  AlarmAndClear(p);
  p.con.SetColor(15, p.ui.Scheme().statusBackground);
  p.con.PrintAt(23, 1, std::string(80, ' '));
  p.ui.CenterText(23, what);
  p.ui.CenterText(24, choice);
  const bool escaped = WaitAndClear(p) == key::kEscape;
  p.ui.RestoreRows(23, 23, row23);
  return escaped;
}

// Changed from the DOS program: a full (or read-only) disk during the save
// of a data file no longer ends the program and drops the changes held in
// the table. The temporary copy is already removed; the user frees space and
// tries again, or leaves the file as it was on the disk.
void AskAboutFailedSave(Program& p) {
  const DiskServices::Problem& problem = p.disk.LastProblem();
  if (AskTryAgainOrEscape(p, problem.savingDataFile + " could not be saved: " + problem.reason + "!",
                          "Any key tries again / [ESC] leaves without saving..."))
    throw LeaveWithoutSaving();
}

// Changed from the DOS program: a record written at once (an added or
// edited card) that meets a full disk waits for the user to free space and
// is written then; [ESC] ends the program as before.
void AskAboutFailedRecordWrite(Program& p) {
  const DiskServices::Problem& problem = p.disk.LastProblem();
  if (AskTryAgainOrEscape(p, problem.name + " could not be written: " + problem.reason + "!",
                          "Any key tries again / [ESC] ends the program..."))
    EndWithDiskMessage(p, "Unrecoverable disk error (page 16 of your manual)!", true);
}

// A data file that may not be opened (not a regular file, no permission):
// the user is told which and why, and chooses again.
[[noreturn]] void RefuseDataFile(Program& p) {
  const DiskServices::Problem& problem = p.disk.LastProblem();
  AlarmAndClear(p);
  p.ui.CenterText(24, "Cannot open " + problem.name + ": " + problem.reason + "!  Any key...");
  WaitAndClear(p);
  p.disk.CloseAll();
  if (!p.startupRows.empty()) p.ui.RestoreRows(2, 23, p.startupRows);
  throw ResumeSelection();
}

[[noreturn]] void ResumeAfterPrint(Program& p) {
  p.printer.AbandonJob();
  if (p.flags.inSelection) {
    if (!p.startupRows.empty()) p.ui.RestoreRows(2, 23, p.startupRows);
    throw ResumeSelection();
  }
  if (p.selection.isSetFile) p.ui.WipeBox();
  DrawHelpLine(ViewOf(p));
  throw ResumeWorkspace();
}

}  // namespace

void HandleFailure(Program& p, int code) {
  // A failure inside the handler is not handled again: it ends the program.
  if (p.handlingFailure) throw ProgramEnd(1, "Unrecoverable error:" + BareNumber(code));
  HandlerGuard guard(p.handlingFailure);
  switch (code) {
    case kOutOfMemory:
    case kOutOfTextSpace:
      AlarmAndClear(p);
      SaveOpenFileQuietly(p);
      p.ui.CenterText(24, "Out of memory (see page 14 of your manual)!  Press any key to exit...");
      p.con.ShowThinCursor();
      p.con.GetKey();
      p.disk.CloseAll();
      p.con.SetColor(7, 0);
      p.con.ClearScreen();
      throw ProgramEnd(1, "Out of memory.");
    case kFileNotFound:
      AlarmAndClear(p);
      p.ui.CenterText(24, "File missing (see page 15 of your manual) - press any key...");
      WaitAndClear(p);
      if (p.flags.inSelection) throw ResumeSelection();
      p.disk.CloseAll();
      p.ui.WipeBox();
      if (!p.selection.isSetFile) {
        p.flags.reentry = true;
        DrawCardPanel(ViewOf(p));
      }
      DrawHelpLine(ViewOf(p));
      throw ResumeWorkspace();
    case kDiskFull:
    case kPermissionDenied:
    case kDiskMediaError: {
      const DiskServices::Problem& problem = p.disk.LastProblem();
      if (!problem.savingDataFile.empty()) return AskAboutFailedSave(p);
      if (problem.recordWrite) return AskAboutFailedRecordWrite(p);
      if (problem.recordFile != 0 && code == kPermissionDenied) RefuseDataFile(p);
      EndWithDiskMessage(p, "Unrecoverable disk error (page 16 of your manual)!", true);
    }
    case kTooManyFiles:
      AlarmAndClear(p);
      p.ui.CenterText(24, "Directory full (page 15 of your manual)!  Press any key to exit...");
      WaitAndClear(p);
      SaveOpenFileQuietly(p);
      SaveSettingsAndDefinables(p);
      FinishProgram(p);
    case kDiskNotReady:
      AlarmAndClear(p);
      p.con.Locate(24, 1);
      p.con.Print("Disk not ready (page 15 of your manual)!  Any key tries again / [ESC] exits...");
      if (WaitAndClear(p) != key::kEscape) return;  // try the operation again
      EndOnClearedScreen(
          p, "Please read the 'GETTING STARTED' section of your manual.  Also see page 15.");
    case kDeviceTimeout:
    case kDeviceFault:
    case kOutOfPaper:
    case kDeviceUnavailable:
      AlarmAndClear(p);
      p.con.Locate(24, 7);
      p.con.Print("Printer Error (page 15 of your manual)!  Press any key to cancel...");
      WaitAndClear(p);
      ResumeAfterPrint(p);
    default:
      EndWithDiskMessage(p, "Unrecoverable error:" + BareNumber(code) + "  See page 16 of your manual.",
                         false);
  }
}

void InstallErrorHandler(Program& program) {
  program.disk.SetFailureHandler([&program](int code) { HandleFailure(program, code); });
  program.printer.SetFailureHandler([&program](int code) { HandleFailure(program, code); });
}

}  // namespace sw
