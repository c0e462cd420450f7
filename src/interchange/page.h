// `stackwise page`: the collection, the want list and the trade list as one
// HTML file that needs nothing else (its style, script, data and chart
// inside, nothing fetched). The data travels as JSON inside the page.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "interchange/collection_lists.h"
#include "interchange/commands.h"

namespace sw::interchange {

// The name a checklist gives card `number` of a set being built, or "" when
// no checklist names it. The want list shows the names it gives.
using WantedNames = std::function<std::string(const WantedSet& set, int number)>;

// A lookup that names no card: the want list gives numbers only.
WantedNames NoWantedNames();

// The page of the options with the want list's names from `names`.
int MakePage(const PageOptions& options, const CommandIo& io, const WantedNames& names);

// JSON that may stand inside <script type="application/json">: "<", ">" and
// "&" written as \u003c, \u003e and \u0026, so no text of the data can end
// the block or open a comment; text that is no UTF-8 is replaced.
std::string ScriptSafeJson(const nlohmann::json& data);

// The template with the data in its place.
std::string PageWithData(const nlohmann::json& data);

}  // namespace sw::interchange
