#include "platform/curses_calls.h"

#include "platform/shared_library.h"

namespace sw {

namespace {

bool LoadCursesCalls(CursesCalls& calls, std::string& failure) {
  // libncursesw needs libtinfo, so the loader would bring it anyway; each
  // name is still looked up in the library that defines it.
  void* tinfo = OpenSharedLibrary(kTinfoLibrary, failure);
  if (tinfo == nullptr) return false;
  void* ncursesw = OpenSharedLibrary(kNcurseswLibrary, failure);
  if (ncursesw == nullptr) return false;
#define STACKWISE_FIND_NCURSESW_NAME(name) STACKWISE_FIND_CALL(ncursesw, name)
#define STACKWISE_FIND_TINFO_NAME(name) STACKWISE_FIND_CALL(tinfo, name)
  STACKWISE_NCURSESW_CALLS(STACKWISE_FIND_NCURSESW_NAME)
  STACKWISE_NCURSESW_DATA(STACKWISE_FIND_NCURSESW_NAME)
  STACKWISE_TINFO_CALLS(STACKWISE_FIND_TINFO_NAME)
  STACKWISE_TINFO_DATA(STACKWISE_FIND_TINFO_NAME)
#undef STACKWISE_FIND_TINFO_NAME
#undef STACKWISE_FIND_NCURSESW_NAME
  return true;
}

}  // namespace

const CursesCalls* CursesLibrary(std::string& failure) {
  static auto& table = *new LazyTable<CursesCalls>(LoadCursesCalls);
  return table.Get(failure);
}

}  // namespace sw
