// "C": another manufacturer, another year or any other file through the
// selection screens; the open file is saved before the new one opens.
#pragma once

namespace sw {

class Program;

// Sets reentry when a new file was chosen, or cancelled and redisplay when not.
void ChangeFile(Program& program);

}  // namespace sw
