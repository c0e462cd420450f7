/*
 * Finds table columns by header name, comparing normalized keys instead of the names as typed. The
 * keys and the original names share positions, so a match in one list is an index into the other
 * and into the fields of a row.
 */
#include "data/columns.h"

#include <algorithm>

#include "text/convert.h"

namespace sw::csv {

std::string ColumnKey(std::string_view name) {
  // Trimming comes before the replacement, or outer blanks would turn into underscores: " Last
  // Name " gives LAST_NAME.
  std::string key = UpperCase(Trim(name));
  std::replace(key.begin(), key.end(), ' ', '_');
  return key;
}

Columns::Columns(const std::vector<std::string>& header) : header_(header) {
  for (const auto& name : header_) keys_.push_back(ColumnKey(name));
}

std::optional<size_t> Columns::Find(std::initializer_list<std::string_view> names) const {
  // The order of the names is the preference, whatever the order of the columns; of two columns
  // with the same key the leftmost is found.
  for (std::string_view name : names) {
    auto at = std::find(keys_.begin(), keys_.end(), ColumnKey(name));
    if (at != keys_.end()) return static_cast<size_t>(at - keys_.begin());
  }
  return std::nullopt;
}

std::optional<size_t> Columns::Find(const std::vector<std::string>& names) const {
  for (const auto& name : names)
    if (auto at = Find({std::string_view(name)})) return at;
  return std::nullopt;
}

std::vector<std::string> Columns::Unclaimed(const std::vector<size_t>& claimed) const {
  std::vector<std::string> names;
  for (size_t i = 0; i < header_.size(); ++i)
    if (std::find(claimed.begin(), claimed.end(), i) == claimed.end()) names.push_back(header_[i]);
  return names;
}

std::string_view FieldAt(const std::vector<std::string_view>& fields, std::optional<size_t> column) {
  if (!column || *column >= fields.size()) return {};
  return fields[*column];
}

std::string FieldCountError(size_t fields, size_t header) {
  return "the row has " + std::to_string(fields) + (fields == 1 ? " field" : " fields") + ", the header " +
         std::to_string(header);
}

}  // namespace sw::csv
