// The header row of a table: which column holds which field. A column is
// found by its name in any letter case, with blanks and underscores alike
// ("Last Name", "last_name" and "LAST_NAME" are one name), and a field may
// answer to several names (a user field to its current name and to
// "field1"). Every table-reading command describes its fields with this.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sw::csv {

// The form names are compared in: capitals of a to z, blanks as "_",
// trimmed.
std::string ColumnKey(std::string_view name);

class Columns {
 public:
  // Reads a header row.
  explicit Columns(const std::vector<std::string>& header);

  // The position of the first column answering to one of the names, if any.
  std::optional<size_t> Find(std::initializer_list<std::string_view> names) const;
  std::optional<size_t> Find(const std::vector<std::string>& names) const;
  // True when some column answers to the name.
  bool Has(std::string_view name) const { return Find({name}).has_value(); }
  // The header's names that no field claimed: `claimed` are positions.
  std::vector<std::string> Unclaimed(const std::vector<size_t>& claimed) const;

 private:
  std::vector<std::string> header_;
  std::vector<std::string> keys_;
};

// A row's field at an optional column; "" when the column is missing or the
// row is short.
std::string_view FieldAt(const std::vector<std::string_view>& fields, std::optional<size_t> column);

// Why a row with `fields` fields is refused under a header of `header`.
std::string FieldCountError(size_t fields, size_t header);

}  // namespace sw::csv
