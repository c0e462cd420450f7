// How a command's freed memory goes back to the system.
#pragma once

namespace sw {

// From here to the end of the process, memory the program frees stays with
// it for its next allocations instead of being handed back to the system
// piece by piece. A bulk command frees and takes again tens of megabytes
// as it goes, on several threads; each piece handed back makes every
// processor running one of them forget its view of those pages, which
// costs more than the work itself. The system takes all of it back at
// once when the command ends. For commands that end in moments, called
// before their threads start.
void KeepFreedMemory();

}  // namespace sw
