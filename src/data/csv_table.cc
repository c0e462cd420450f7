#include "data/csv_table.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sw::csv {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";


std::string LineError(int64_t line, const char* what) { return "line " + std::to_string(line) + ": " + what; }

// The bytes that end an unquoted field, or make it wrong.
constexpr std::array<bool, 256> kUnquotedStops = [] {
  std::array<bool, 256> stops{};
  for (unsigned char c : {',', '"', '\r', '\n'}) stops[c] = true;
  return stops;
}();

// The end of the run of plain bytes from `at`, eight at a time while no
// byte of the eight can stop a field.
const char* PlainRunEnd(const char* at, const char* end) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  auto has = [](uint64_t word, unsigned char c) {
    const uint64_t x = word ^ (kOnes * c);
    return (x - kOnes) & ~x & kHighs;
  };
  while (end - at >= 8) {
    uint64_t word;
    std::memcpy(&word, at, 8);
    if (has(word, ',') | has(word, '"') | has(word, '\r') | has(word, '\n')) break;
    at += 8;
  }
  while (at < end && !kUnquotedStops[static_cast<unsigned char>(*at)]) ++at;
  return at;
}

// Bit i set where at[i] is a comma, a quote, CR or LF: 64 bytes at once.
uint64_t StopsIn64(const char* at) {
#if defined(__SSE2__)
  const __m128i comma = _mm_set1_epi8(','), quote = _mm_set1_epi8('"');
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  uint64_t stops = 0;
  for (int part = 0; part < 4; ++part) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * part));
    const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, comma), _mm_cmpeq_epi8(bytes, quote)),
                                      _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
    stops |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(hits))) << (16 * part);
  }
  return stops;
#else
  uint64_t stops = 0;
  for (int i = 0; i < 64; ++i)
    stops |= static_cast<uint64_t>(kUnquotedStops[static_cast<unsigned char>(at[i])]) << i;
  return stops;
#endif
}

}  // namespace

// The rules are libcsv's under CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL
// with no byte taken for a blank: a quote inside an unquoted field, or
// anything but a comma, a line end or a second quote after the closing
// quote, is an error; CR and LF each end a row, so CR LF ends one row and
// then an empty one, which is how each row learns its line. Blanks and
// tabs belong to a field's text: a name typed with a leading blank must
// come back with it.
Reader::Reader(RowVisitor visit) : visit_(std::move(visit)) {}

Reader::Reader(RowVisitor visit, int firstLine) : Reader(std::move(visit)) {
  nextRowLine_ = firstLine;
  started_ = true;
}

Reader::~Reader() = default;

bool Reader::AtRowStart() const {
  return started_ && error_.empty() && state_ == State::kRowNotBegun && row_.fields.empty() && rowLineFeeds_ == 0;
}

bool Reader::Fail(const char* what) {
  // The fault lies in the row being read: past its first line, the line
  // breaks of its fields so far, the one being read included.
  error_ = LineError(nextRowLine_ + rowLineFeeds_, what);
  return false;
}

void Reader::StartField(const char* at, bool quoted) {
  state_ = quoted ? State::kQuoted : State::kUnquoted;
  fieldStart_ = at;
  fieldOwned_ = false;
}

// The field read ends at `end` (in the piece, while it is a view).
void Reader::EndField(const char* end) {
  if (fieldOwned_) {
    ownedFields_.push_back({row_.fields.size(), owned_.size(), fieldBytes_.size()});
    owned_.append(fieldBytes_);
    fieldBytes_.clear();
    row_.fields.emplace_back();
  } else {
    row_.fields.emplace_back(fieldStart_, static_cast<size_t>(end - fieldStart_));
  }
  fieldStart_ = nullptr;
  fieldOwned_ = false;
  state_ = State::kFieldNotBegun;
}

void Reader::EndRow(int terminator) {
  if (!row_.fields.empty()) {
    row_.line = nextRowLine_;
    for (const OwnedField& field : ownedFields_)
      row_.fields[field.index] = std::string_view(owned_.data() + field.offset, field.size);
    visit_(row_);
  }
  // Line breaks inside (quoted) fields count as lines too.
  nextRowLine_ += rowLineFeeds_ + (terminator == '\n' ? 1 : 0);
  rowLineFeeds_ = 0;
  row_.fields.clear();
  ownedFields_.clear();
  owned_.clear();
  state_ = State::kRowNotBegun;
}

// The field being read, from here on in fieldBytes_: while it is a view,
// its bytes so far up to `end` are copied there; what follows is appended
// as it is read.
void Reader::OwnField(const char* end) {
  if (fieldOwned_) return;
  fieldOwned_ = true;
  fieldBytes_.assign(fieldStart_, end);
  fieldStart_ = nullptr;
}

// The piece ends inside a row: what the row has so far moves to owned_,
// since the piece's bytes will be gone when the row ends.
void Reader::KeepUnfinishedRow(const char* pieceEnd) {
  std::vector<bool> owned(row_.fields.size());
  for (const OwnedField& field : ownedFields_) owned[field.index] = true;
  for (size_t index = 0; index < row_.fields.size(); ++index) {
    if (owned[index]) continue;
    ownedFields_.push_back({index, owned_.size(), row_.fields[index].size()});
    owned_.append(row_.fields[index]);
  }
  // A quote that may close the field is the piece's last byte, and not
  // the field's unless a second one follows.
  if (state_ == State::kQuoteInQuoted) OwnField(pieceEnd - 1);
  else if (state_ == State::kUnquoted || state_ == State::kQuoted) OwnField(pieceEnd);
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

// Rows of unquoted fields, the common case, 64 bytes at a time: every
// comma and line end among them is found at once and each field taken
// between two of them. Stops before a quote (the byte-by-byte reading
// takes it from there), in the last 64 bytes of the piece, or at once
// when the field being read is no view; leaves the state as the
// byte-by-byte reading would.
const char* Reader::PlainRows(const char* at, const char* end) {
  if (state_ == State::kQuoted || state_ == State::kQuoteInQuoted || (state_ == State::kUnquoted && fieldOwned_))
    return at;
  const char* start = state_ == State::kUnquoted ? fieldStart_ : at;  // the field's first byte
  auto unquotedFrom = [&](const char* stop) {
    if (stop > start) StartField(start, false);
    return stop;
  };
  for (; end - at >= 64; at += 64) {
    for (uint64_t stops = StopsIn64(at); stops != 0; stops &= stops - 1) {
      const char* stop = at + std::countr_zero(stops);
      const char c = *stop;
      if (c == '"') return unquotedFrom(stop);
      if (c == ',') {
        row_.fields.emplace_back(start, static_cast<size_t>(stop - start));
        state_ = State::kFieldNotBegun;
      } else {
        // A line end right at a row's start is a blank line: no field.
        if (state_ != State::kRowNotBegun || stop > start)
          row_.fields.emplace_back(start, static_cast<size_t>(stop - start));
        EndRow(c);
      }
      start = stop + 1;
    }
  }
  return unquotedFrom(at);
}

bool Reader::Parse(std::string_view piece) {
  const char* at = piece.data();
  const char* const end = at + piece.size();
  const char* const parseError = csv_strerror(CSV_EPARSE);
  while (at < end) {
    if (end - at >= 64) at = PlainRows(at, end);
    if (at == end) break;
    switch (state_) {
      case State::kRowNotBegun:
      case State::kFieldNotBegun: {
        const char c = *at;
        if (c == '\r' || c == '\n') {
          if (state_ == State::kFieldNotBegun) row_.fields.emplace_back(at, 0);
          EndRow(c);
        } else if (c == ',') {
          row_.fields.emplace_back(at, 0);
          state_ = State::kFieldNotBegun;
        } else if (c == '"') {
          StartField(at + 1, true);
        } else {
          StartField(at, false);
          continue;
        }
        ++at;
        break;
      }
      case State::kUnquoted: {
        const char* runEnd = PlainRunEnd(at, end);
        if (fieldOwned_) fieldBytes_.append(at, runEnd);
        at = runEnd;
        if (at == end) break;
        const char c = *at;
        if (c == '"') return Fail(parseError);
        EndField(at);
        if (c != ',') EndRow(c);
        ++at;
        break;
      }
      case State::kQuoted: {
        const char* quote = static_cast<const char*>(std::memchr(at, '"', static_cast<size_t>(end - at)));
        const char* runEnd = quote ? quote : end;
        rowLineFeeds_ += LineFeeds(std::string_view(at, static_cast<size_t>(runEnd - at)));
        if (fieldOwned_) fieldBytes_.append(at, runEnd);
        at = runEnd;
        if (quote) {
          state_ = State::kQuoteInQuoted;
          ++at;
        }
        break;
      }
      case State::kQuoteInQuoted: {
        const char c = *at;
        if (c == '"') {
          // Two quotes stand for one: the field keeps the first.
          if (fieldOwned_) fieldBytes_.push_back('"');
          else OwnField(at);
          state_ = State::kQuoted;
        } else if (c == ',' || c == '\r' || c == '\n') {
          EndField(at - 1);
          if (c != ',') EndRow(c);
        } else {
          return Fail(parseError);
        }
        ++at;
        break;
      }
    }
  }
  if (state_ != State::kRowNotBegun) KeepUnfinishedRow(end);
  return true;
}

bool Reader::Finish() {
  if (error_.empty() && !started_) StartText();
  if (!error_.empty()) return false;
  switch (state_) {
    case State::kRowNotBegun:
      break;
    case State::kQuoted:
      error_ = LineError(nextRowLine_, "a quoted field is never closed");
      return false;
    case State::kFieldNotBegun:
      row_.fields.emplace_back(owned_.data(), 0);
      EndRow(-1);
      break;
    case State::kUnquoted:
    case State::kQuoteInQuoted:
      EndField(nullptr);
      EndRow(-1);
      break;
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

int LineFeeds(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

std::string ForEachRow(std::string_view text, const RowVisitor& visit) {
  Reader reader(visit);
  if (reader.Feed(text)) reader.Finish();
  return reader.Error();
}

size_t NextRowBoundary(std::string_view text, size_t start, size_t from) {
  // Outside quoted fields every quote opens or closes one (a doubled quote
  // inside one closes and opens it again): whether a place is inside one
  // is the parity of the quotes before it.
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* at = begin + std::min(start, text.size());
  const char* const cut = begin + std::min(std::max(from, start), text.size());
  bool quoted = false;
  while (const char* quote = static_cast<const char*>(std::memchr(at, '"', static_cast<size_t>(cut - at)))) {
    quoted = !quoted;
    at = quote + 1;
  }
  at = cut;
  while (const char* feed = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)))) {
    while (const char* quote = static_cast<const char*>(std::memchr(at, '"', static_cast<size_t>(feed - at)))) {
      quoted = !quoted;
      at = quote + 1;
    }
    if (!quoted) return static_cast<size_t>(feed + 1 - begin);
    at = feed + 1;
  }
  return text.size();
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
