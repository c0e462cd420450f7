#include "platform/memory_use.h"

#include <malloc.h>

namespace sw {

void KeepFreedMemory() {
  // Free memory at the top of a heap is handed back only past a gigabyte.
  ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

}  // namespace sw
