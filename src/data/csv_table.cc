#include "data/csv_table.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace sw::csv {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void OnField(void* data, size_t length, void* reader) {
  static_cast<Reader*>(reader)->TakeField(static_cast<const char*>(data), data ? length : 0);
}

void OnRowEnd(int terminator, void* reader) { static_cast<Reader*>(reader)->EndRow(terminator); }

// Blanks and tabs belong to a field's text: a name typed with a leading
// blank must come back with it.
int NeverSpace(unsigned char) { return 0; }

int LineFeeds(std::string_view text) {
  int count = 0;
  for (const char* at = text.data(); (at = static_cast<const char*>(std::memchr(at, '\n', text.size() - static_cast<size_t>(at - text.data())))); ++at)
    ++count;
  return count;
}

std::string LineError(int64_t line, const char* what) { return "line " + std::to_string(line) + ": " + what; }

}  // namespace

struct Reader::Parser {
  csv_parser parser;
};

Reader::Reader(RowVisitor visit) : visit_(std::move(visit)), parser_(new Parser) {
  // Every line end is reported, blank lines included, so that each row
  // learns the line it starts on from the line feeds before it.
  csv_init(&parser_->parser, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL);
  csv_set_space_func(&parser_->parser, NeverSpace);
}

Reader::Reader(RowVisitor visit, int firstLine) : Reader(std::move(visit)) {
  nextRowLine_ = firstLine;
  started_ = true;
}

bool Reader::AtRowStart() const {
  // libcsv's state between rows is 0 (no row begun), with nothing kept.
  const csv_parser& p = parser_->parser;
  return started_ && error_.empty() && ends_.empty() && p.pstate == 0 && p.entry_pos == 0 && p.quoted == 0;
}

Reader::~Reader() {
  csv_free(&parser_->parser);
  delete parser_;
}

void Reader::TakeField(const char* data, size_t length) {
  rowBytes_.append(data, length);
  ends_.push_back(rowBytes_.size());
}

void Reader::EndRow(int terminator) {
  if (!ends_.empty()) {
    row_.line = nextRowLine_;
    row_.fields.clear();
    size_t start = 0;
    for (size_t end : ends_) {
      row_.fields.emplace_back(rowBytes_.data() + start, end - start);
      start = end;
    }
    visit_(row_);
  }
  // Line breaks inside (quoted) fields count as lines too.
  nextRowLine_ += LineFeeds(rowBytes_) + (terminator == '\n' ? 1 : 0);
  rowBytes_.clear();
  ends_.clear();
}

bool Reader::Feed(std::string_view piece) {
  if (!error_.empty()) return false;
  if (!started_) {
    // The mark is dropped even when it comes in more than one piece.
    const size_t take = std::min(piece.size(), kByteOrderMark.size() - markSoFar_.size());
    markSoFar_.append(piece.substr(0, take));
    piece.remove_prefix(take);
    if (markSoFar_.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(markSoFar_)) return true;
    if (!StartText()) return false;
  }
  return Parse(piece);
}

bool Reader::StartText() {
  started_ = true;
  std::string head = markSoFar_ == kByteOrderMark ? "" : markSoFar_;
  markSoFar_.clear();
  return head.empty() || Parse(head);
}

bool Reader::Parse(std::string_view piece) {
  const size_t parsed = csv_parse(&parser_->parser, piece.data(), piece.size(), OnField, OnRowEnd, this);
  if (parsed != piece.size()) {
    // The fault lies in the row being read: past its first line, the line
    // breaks of its fields so far, the one being read included.
    csv_parser& p = parser_->parser;
    const std::string_view field(reinterpret_cast<const char*>(p.entry_buf), p.entry_buf ? p.entry_pos : 0);
    error_ = LineError(nextRowLine_ + LineFeeds(rowBytes_) + LineFeeds(field), csv_strerror(csv_error(&p)));
    return false;
  }
  return true;
}

bool Reader::Finish() {
  if (error_.empty() && !started_) StartText();
  if (!error_.empty()) return false;
  if (csv_fini(&parser_->parser, OnField, OnRowEnd, this) != 0) {
    error_ = LineError(nextRowLine_, "a quoted field is never closed");
    return false;
  }
  return true;
}

Table Parse(std::string_view text) {
  Table table;
  table.error = ForEachRow(text, [&](const RowView& row) {
    table.rows.push_back({row.line, std::vector<std::string>(row.fields.begin(), row.fields.end())});
  });
  return table;
}

std::string ForEachRow(std::string_view text, const RowVisitor& visit) {
  Reader reader(visit);
  if (reader.Feed(text)) reader.Finish();
  return reader.Error();
}

namespace {

bool StartsFormula(char c) { return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r'; }

}  // namespace

bool NeedsFormulaGuard(std::string_view cell) {
  if (cell.empty()) return false;
  if (StartsFormula(cell[0])) return true;
  // An apostrophe that a reader would take for the guard is guarded itself.
  return cell.size() > 1 && cell[0] == '\'' && (StartsFormula(cell[1]) || cell[1] == '\'');
}

std::string_view RestoredCell(std::string_view cell) {
  if (cell.size() > 1 && cell[0] == '\'' && (StartsFormula(cell[1]) || cell[1] == '\''))
    cell.remove_prefix(1);
  return cell;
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

namespace {

// The bytes that put a field in quotes wherever they stand.
constexpr std::array<bool, 256> kQuotedBytes = [] {
  std::array<bool, 256> quoted{};
  for (unsigned char c : {',', '"', '\r', '\n'}) quoted[c] = true;
  return quoted;
}();

}  // namespace

char* WriteCell(char* out, std::string_view field, bool guardFormulas) {
  if (field.empty()) return out;
  // The guard's apostrophe leads, so only the field's end and its
  // separators can call for quotes then.
  const char first = field.front();
  const bool guard = guardFormulas && (StartsFormula(first) || (first == '\'' && NeedsFormulaGuard(field)));
  bool quote = field.back() == ' ' || (!guard && (first == ' ' || field.starts_with(kByteOrderMark)));
  for (char c : field) quote |= kQuotedBytes[static_cast<unsigned char>(c)];
  if (quote) *out++ = '"';
  if (guard) *out++ = '\'';
  if (quote) {
    for (char c : field) {
      if (c == '"') *out++ = '"';
      *out++ = c;
    }
    *out++ = '"';
    return out;
  }
  std::memcpy(out, field.data(), field.size());
  return out + field.size();
}

void Writer::AddField(std::string_view field) {
  if (fieldsInRow_++ > 0) text_ += ',';
  if (!field.empty()) rowHasText_ = true;
  if (guardFormulas_ && NeedsFormulaGuard(field)) {
    std::string guarded = "'" + std::string(field);
    if (NeedsQuotes(guarded)) AppendQuoted(text_, guarded);
    else text_.append(guarded);
    return;
  }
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
