// The --json form of the commands' results: one JSON document on standard
// output, its fields in the order the man page lists them.
#pragma once

#include <nlohmann/json.hpp>

#include <ostream>

namespace sw::interchange {

using Json = nlohmann::ordered_json;

// An amount as a number of two decimals, the same cents as its text in the
// tables.
double JsonMoney(double amount);

// The document, indented, with a final newline. Text that is no UTF-8
// (it cannot come from the files, whose text is converted) is replaced.
void WriteJson(std::ostream& out, const Json& document);

}  // namespace sw::interchange
