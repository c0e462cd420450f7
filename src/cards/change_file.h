// "C": another manufacturer, another year or any other file through the
// selection screens; the open file is saved before the new one opens.
#pragma once

#include "workspace/after_command.h"

namespace sw {

struct CardContext;

// kLeaveFile when a new file was chosen; otherwise editor.cancelled is set
// and the card comes back (kRedisplay).
AfterCommand ChangeFile(const CardContext& context);

}  // namespace sw
