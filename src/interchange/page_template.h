// The page `stackwise page` writes, carried inside the program: the HTML
// with its style, its script and the Content-Security-Policy that allows
// exactly those two and nothing from outside. The collection's data goes
// where the one "@DATA@" stands, inside <script type="application/json">.
#pragma once

#include <string_view>

namespace sw::interchange {

std::string_view PageTemplate();

}  // namespace sw::interchange
