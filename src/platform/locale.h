// What the user's locale says about the text a terminal shows.
#pragma once

namespace sw {

// Whether the locale of the environment (LC_ALL, LC_CTYPE, LANG) writes
// text in UTF-8; it becomes the program's character locale.
bool LocaleIsUtf8();

}  // namespace sw
