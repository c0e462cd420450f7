#include "data/csv_table.h"

#include <csv.h>

namespace sw::csv {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What the parser callbacks fill in while the text is fed line by line.
struct ParseState {
  const std::function<void(Row&)>& visit;
  std::string error;
  Row row;
  int nextRowLine = 1;   // the line the next row starts on
  bool rowEnded = false; // a row ended in the line just fed
};

void OnField(void* data, size_t length, void* state) {
  auto& s = *static_cast<ParseState*>(state);
  s.row.fields.emplace_back(data ? static_cast<const char*>(data) : "", data ? length : 0);
}

void OnRowEnd(int, void* state) {
  auto& s = *static_cast<ParseState*>(state);
  s.row.line = s.nextRowLine;
  s.visit(s.row);
  s.row.fields.clear();  // keeps its room for the next row
  s.rowEnded = true;
}

// Blanks and tabs belong to a field's text: a name typed with a leading
// blank must come back with it.
int NeverSpace(unsigned char) { return 0; }

bool IsBlankLine(std::string_view line) {
  return line == "\n" || line == "\r\n" || line == "\r";
}

}  // namespace

Table Parse(std::string_view text) {
  Table table;
  table.error = ForEachRow(text, [&](Row& row) {
    const size_t fields = row.fields.size();
    table.rows.push_back(std::move(row));
    row.fields.reserve(fields);  // the next row most likely has as many
  });
  return table;
}

std::string ForEachRow(std::string_view text, const std::function<void(Row& row)>& visit) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  csv_parser parser;
  csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
  csv_set_space_func(&parser, NeverSpace);
  ParseState s{visit, {}, {}};
  bool atRowStart = true;
  int line = 0;
  size_t start = 0;
  // Fed a line at a time so that each row learns the line it began on.
  while (start < text.size() && s.error.empty()) {
    size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view piece = text.substr(start, end - start);
    ++line;
    s.rowEnded = false;
    if (csv_parse(&parser, piece.data(), piece.size(), OnField, OnRowEnd, &s) != piece.size()) {
      s.error = "line " + std::to_string(line) + ": " + csv_strerror(csv_error(&parser));
      break;
    }
    if (s.rowEnded) {
      s.nextRowLine = line + 1;
      atRowStart = true;
    } else if (atRowStart && IsBlankLine(piece)) {
      s.nextRowLine = line + 1;  // a skipped blank line
    } else {
      atRowStart = false;
    }
    start = end;
  }
  if (s.error.empty() && csv_fini(&parser, OnField, OnRowEnd, &s) != 0)
    s.error = "line " + std::to_string(s.nextRowLine) + ": a quoted field is never closed";
  csv_free(&parser);
  return s.error;
}

namespace {

// A field that would read back otherwise: separators and quotes, blanks at
// either end, and a byte-order mark that a reader would drop.
bool NeedsQuotes(std::string_view field) {
  if (field.empty()) return false;
  if (field.front() == ' ' || field.back() == ' ' || field.starts_with(kByteOrderMark)) return true;
  for (char c : field)
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  return false;
}

// The field in quotes, its quotes doubled, appended a run at a time.
void AppendQuoted(std::string& out, std::string_view field) {
  out += '"';
  for (size_t quote; (quote = field.find('"')) != std::string_view::npos; field.remove_prefix(quote + 1))
    out.append(field.data(), quote + 1).push_back('"');
  out.append(field);
  out += '"';
}

}  // namespace

void Writer::AddField(std::string_view field) {
  if (fieldsInRow_++ > 0) text_ += ',';
  if (!field.empty()) rowHasText_ = true;
  if (NeedsQuotes(field)) AppendQuoted(text_, field);
  else text_.append(field);
}

void Writer::EndRow() {
  // A row of one empty field would be a blank line, which readers skip.
  if (fieldsInRow_ == 1 && !rowHasText_) text_ += "\"\"";
  text_ += "\r\n";
  fieldsInRow_ = 0;
  rowHasText_ = false;
}

void Writer::AddRow(const std::vector<std::string>& fields) {
  for (const std::string& field : fields) AddField(field);
  EndRow();
}

}  // namespace sw::csv
