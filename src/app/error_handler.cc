#include "app/error_handler.h"

#include "workspace/orderly_end.h"
#include "workspace/program.h"
#include "workspace/workspace_screen.h"
#include "console/convert.h"
#include "console/failure.h"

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
  p.con.SetColor(7, 0);
  p.con.ClearScreen();
  p.con.PrintLine();
  p.con.PrintLine(message);
  p.disk.CloseAll();
  throw ProgramEnd(1, message);
}

[[noreturn]] void ResumeAfterPrint(Program& p) {
  p.printer.AbandonJob();
  if (p.flags.inSelection) {
    if (!p.startupRows.empty()) p.ui.RestoreRows(2, 23, p.startupRows);
    throw ResumeSelection();
  }
  if (p.selection.isSetFile) p.ui.WipeBox();
  DrawHelpLine(p);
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
        DrawCardPanel(p);
      }
      DrawHelpLine(p);
      throw ResumeWorkspace();
    case kDiskFull:
    case kPermissionDenied:
    case kDiskMediaError: {
      p.ui.AlarmTones();
      p.con.SetColor(7, 0);
      p.con.ClearScreen();
      p.con.PrintLine();
      const std::string message = "Unrecoverable disk error (page 16 of your manual)!";
      p.con.PrintLine(message);
      p.con.Pause(1);
      p.disk.CloseAll();
      throw ProgramEnd(1, message);
    }
    case kTooManyFiles:
      AlarmAndClear(p);
      p.ui.CenterText(24, "Directory full (page 15 of your manual)!  Press any key to exit...");
      WaitAndClear(p);
      SaveSettingsAndDefinables(p);
      FinishProgram(p);
    case kDiskNotReady:
      AlarmAndClear(p);
      p.con.Locate(24, 1);
      p.con.Print("Disk not ready (page 15 of your manual)!  Any key tries again / [ESC] exits...");
      if (WaitAndClear(p) != "\x1b") return;  // try the operation again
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
    default: {
      p.ui.AlarmTones();
      p.con.SetColor(7, 0);
      p.con.ClearScreen();
      p.con.PrintLine();
      std::string message = "Unrecoverable error:" + BareNumber(code) + "  See page 16 of your manual.";
      p.con.PrintLine(message);
      p.disk.CloseAll();
      throw ProgramEnd(1, message);
    }
  }
}

void InstallErrorHandler(Program& program) {
  program.disk.SetFailureHandler([&program](int code) { HandleFailure(program, code); });
  program.printer.SetFailureHandler([&program](int code) { HandleFailure(program, code); });
}

}  // namespace sw
