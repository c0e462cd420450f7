/*
 * Fills one table of function pointers from two libraries. CairoLibrary gives LoadCairoCalls to a
 * LazyTable, and each name is looked up in the library whose list it stands in.
 */
#include "platform/cairo_calls.h"

#include "platform/shared_library.h"

namespace sw {

namespace {

bool LoadCairoCalls(CairoCalls& calls, std::string& failure) {
  void* cairo = OpenSharedLibrary(kCairoLibrary, failure);
  if (cairo == nullptr) return false;
  void* fontconfig = OpenSharedLibrary(kFontconfigLibrary, failure);
  if (fontconfig == nullptr) return false;
#define STACKWISE_FIND_CAIRO_CALL(name) STACKWISE_FIND_CALL(cairo, name)
#define STACKWISE_FIND_FONTCONFIG_CALL(name) STACKWISE_FIND_CALL(fontconfig, name)
  STACKWISE_CAIRO_CALLS(STACKWISE_FIND_CAIRO_CALL)
  STACKWISE_FONTCONFIG_CALLS(STACKWISE_FIND_FONTCONFIG_CALL)
#undef STACKWISE_FIND_FONTCONFIG_CALL
#undef STACKWISE_FIND_CAIRO_CALL
  return true;
}

}  // namespace

const CairoCalls* CairoLibrary(std::string& failure) {
  // The table object is never deleted, so no destructor runs for it at exit.
  static auto& table = *new LazyTable<CairoCalls>(LoadCairoCalls);
  return table.Get(failure);
}

}  // namespace sw
