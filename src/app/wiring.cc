#include "app/wiring.h"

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
}

}  // namespace sw
