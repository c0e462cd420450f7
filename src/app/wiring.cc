/*
 * Fills the program's handler slots with the screens' functions, so that code holding a Program
 * can open a screen through it. The lambdas build the narrower context a screen works on at the
 * moment of the call. The printer and the disk get hooks here too, through which they reach the
 * user while they work.
 */
#include "app/wiring.h"

#include "platform/keys.h"
#include "workspace/program.h"
#include "app/contexts.h"
#include "app/title.h"
#include "reports/report_creation.h"
#include "reports/report_viewing.h"
#include "select/selection_screens.h"
#include "sets/sets_workspace.h"
#include "userdefs/name_edit.h"
#include "userdefs/print_sheet.h"
#include "userdefs/set_screen.h"

namespace sw {

void WireScreens(Program& program) {
  program.selectDataFile = [](Program& p) { SelectDataFile(SelectContextOf(p)); };
  program.editCardTypes = [](Program& p) {
    EditList(UserDefsContextOf(p), EditedList::kCardTypes);
  };
  program.editManufacturers = [](Program& p) {
    EditList(UserDefsContextOf(p), EditedList::kManufacturers);
  };
  program.loadUserSet = [](Program& p) { UserSetScreen(UserDefsContextOf(p)); };
  program.createReport = [](Program& p) { CreateReport(ReportContextOf(p)); };
  program.printViewReports = [](Program& p) { PrintViewReports(ReportShelfContextOf(p)); };
  program.saveOpenSetFile = [](Program& p) { SaveOpenSetFile(SetContextOf(p)); };
  program.nameEditMenu = [](Program& p, const NameEditOptions& options) {
    return NameEditMenu(UserDefsContextOf(p), options);
  };
  program.printUserDefinables = [](Program& p) { PrintUserDefinables(UserDefsContextOf(p)); };
  program.farewell = LogoFarewell;
  // The two hooks below are called without a Program, so they capture its address: the program
  // must stay in place for as long as the printer or the disk can call them.
  Program* p = &program;
  // A printer that keeps the program waiting says so and takes [ESC].
  program.printer.SetWaitCheck([p] {
    constexpr const char* kPrinting = "PRINTING - Press [ESC] to cancel...";
    // When the check runs again with the text still standing in row 24, it is not drawn a second
    // time.
    if (ScreenRow(p->con, 24).find(kPrinting) == std::string::npos) {
      p->ui.StatusMessage(kPrinting);
      p->con.ShowThinCursor();
    }
    return p->con.PollKey() == key::kEscape;
  });
  program.disk.SetKeptCopyNotice([p](const std::string& name, const std::string& kept) {
    p->ui.AlarmTones();
    p->ui.StatusMessage(name + " was changed outside!  Yours is " + kept + ".  Press any key...");
    p->con.ShowThinCursor();
    p->con.GetKey();
    p->ui.ClearStatusRow(15);
  });
}

}  // namespace sw
