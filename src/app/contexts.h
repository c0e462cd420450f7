// The contexts the screens are handed, built from the program where it is
// put together: each names the services and the state its screens touch.
#pragma once

#include "cards/card_context.h"
#include "reports/report_context.h"
#include "select/select_context.h"
#include "sets/set_context.h"
#include "userdefs/userdefs_context.h"

namespace sw {

class Program;

CardContext CardContextOf(Program& program);
SetContext SetContextOf(Program& program);
UserDefsContext UserDefsContextOf(Program& program);
ReportContext ReportContextOf(Program& program);
ReportShelfContext ReportShelfContextOf(Program& program);
SelectContext SelectContextOf(Program& program);

}  // namespace sw
