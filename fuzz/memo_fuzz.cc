// USERDEFS.MEM of any bytes: read, shown on the set screen and written
// back. The memos must read back unchanged after a save.
#include "app/contexts.h"
#include "data/userdefs_file.h"
#include "fuzz_support.h"
#include "userdefs/set_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sw::fuzz::WriteScratchFile(sw::kMemoFile, data, size);
  sw::fuzz::FuzzProgram f;
  sw::SetMemos memos;
  try {
    sw::ReadMemos(f.disk, memos);
  } catch (const sw::Failure&) {  // fewer than nine lines
    return 0;
  }
  f.backend.AddKeys("{ESC}");
  try {
    sw::UserSetScreen(sw::UserDefsContextOf(f.program));
  } catch (const sw::ProgramEnd&) {
  } catch (const sw::Failure&) {
  }
  sw::WriteMemos(f.disk, memos);
  sw::SetMemos again;
  sw::ReadMemos(f.disk, again);
  sw::fuzz::Require(again.memos == memos.memos, "memos read back");
  return 0;
}
