#include "platform/locale.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace sw {

bool LocaleIsUtf8() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = ::nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace sw
