// Any bytes as a table, read by the program's reader whole and in pieces
// cut where the input's first bytes say, must give exactly the rows, lines
// and error that libcsv gives under the same strict rules.
#include <csv.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/csv_table.h"
#include "fuzz_support.h"

namespace {

struct Rows {
  std::vector<std::pair<int, std::vector<std::string>>> rows;
  std::string error;
  bool operator==(const Rows&) const = default;
};

// libcsv itself, as the reader used it: every line end reported, a field
// gathered across the parser's callbacks, the line counted from the line
// feeds of the row's fields.
class LibcsvRows {
 public:
  Rows Read(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    csv_parser parser;
    csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL);
    csv_set_space_func(&parser, [](unsigned char) { return 0; });
    if (csv_parse(&parser, text.data(), text.size(), OnField, OnRow, this) != text.size()) {
      const std::string_view field(reinterpret_cast<const char*>(parser.entry_buf),
                                   parser.entry_buf ? parser.entry_pos : 0);
      out_.error = "line " + std::to_string(line_ + Feeds(rowBytes_) + Feeds(field)) + ": " +
                   csv_strerror(csv_error(&parser));
    } else if (csv_fini(&parser, OnField, OnRow, this) != 0) {
      out_.error = "line " + std::to_string(line_) + ": a quoted field is never closed";
    }
    csv_free(&parser);
    return out_;
  }

 private:
  static int Feeds(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }
  static void OnField(void* data, size_t length, void* self) {
    auto* rows = static_cast<LibcsvRows*>(self);
    rows->fields_.emplace_back(static_cast<const char*>(data), data ? length : 0);
    rows->rowBytes_ += rows->fields_.back();
  }
  static void OnRow(int terminator, void* self) {
    auto* rows = static_cast<LibcsvRows*>(self);
    if (!rows->fields_.empty()) rows->out_.rows.emplace_back(rows->line_, rows->fields_);
    rows->line_ += Feeds(rows->rowBytes_) + (terminator == '\n' ? 1 : 0);
    rows->fields_.clear();
    rows->rowBytes_.clear();
  }

  Rows out_;
  std::vector<std::string> fields_;
  std::string rowBytes_;
  int line_ = 1;
};

Rows ReadInPieces(std::string_view text, std::string_view cuts) {
  Rows out;
  sw::csv::Reader reader([&](const sw::csv::RowView& row) {
    out.rows.emplace_back(row.line, std::vector<std::string>(row.fields.begin(), row.fields.end()));
  });
  bool ok = true;
  for (size_t cut = 0; ok && !text.empty(); ++cut) {
    // Short pieces and pieces past the 64 bytes read at once.
    const size_t size = cuts.empty() ? text.size() : 1 + static_cast<unsigned char>(cuts[cut % cuts.size()]);
    // Each piece is a copy that dies after Feed, as a block reader's would.
    const std::string piece(text.substr(0, size));
    text.remove_prefix(piece.size());
    ok = reader.Feed(piece);
  }
  if (ok) reader.Finish();
  out.error = reader.Error();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sw;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  // The first four bytes say where the pieces are cut; the rest is the table.
  const std::string_view cuts = input.substr(0, std::min<size_t>(4, input.size()));
  const std::string_view text = input.substr(cuts.size());
  const Rows expected = LibcsvRows().Read(text);
  fuzz::Require(ReadInPieces(text, {}) == expected, "the whole text reads as libcsv reads it");
  fuzz::Require(ReadInPieces(text, cuts) == expected, "the text in pieces reads as libcsv reads it");
  return 0;
}
