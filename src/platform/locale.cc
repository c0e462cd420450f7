/*
 * Decides by passing the result of LocaleCharset to IsUtf8Charset.
 */
#include "platform/locale.h"

#include "platform/charset.h"

namespace sw {

bool LocaleIsUtf8() { return IsUtf8Charset(LocaleCharset()); }

}  // namespace sw
