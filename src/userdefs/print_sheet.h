// The printed sheet of the current user-definables: card types,
// manufacturers, field names and their window data on one page.
#pragma once

#include <string>
#include <vector>

namespace sw {

struct UserDefsContext;
struct UserDefinables;

// The 59 lines of the sheet before its form feed. `today` is MM-DD-YYYY.
std::vector<std::string> UserDefinablesSheet(const UserDefinables& defs, const std::string& today);

// ALT+U in the card workspace: asks for the printer on row 24 and prints
// the sheet, or prints nothing after Esc. The caller rewrites its help line.
void PrintUserDefinables(const UserDefsContext& context);

}  // namespace sw
