/*
 * Cuts a long table at row starts while it is still being read. CutAfter finds a cut, for ReadHead
 * one row at a time and for NextPart a larger part, begun with the bytes left past the cut before
 * it. The calls share the source's read position, so they must run one after another in the
 * table's order.
 */
#include "interchange/table_parts.h"

#include <algorithm>

#include "data/csv_table.h"

namespace sw::interchange {

namespace {
// Read past a part's length, so that the row it is cut after is mostly in.
constexpr size_t kSlack = 4 * 1024;
}  // namespace

bool CutAfter(const TableSource& table, TablePart& part, size_t from) {
  // Taking the larger value first keeps the unsigned subtraction from wrapping: with `from` 1000,
  // 300 bytes held give 4796, and 6000 held give 0.
  const size_t want = std::max(from + kSlack, part.bytes.size()) - part.bytes.size();
  while (true) {
    if (part.bytes.size() <= from && !table.atEnd()) {
      if (!table.readOn(part.bytes, std::max(want, from + 1 - part.bytes.size()))) return false;
      continue;
    }
    // Each scan starts again at the part's first byte, a row start, since quotes before `from`
    // decide which line feeds end a row.
    const size_t cut = csv::NextRowBoundary(part.bytes, 0, std::min(from, part.bytes.size()));
    if (cut == part.bytes.size() && !table.atEnd()) {
      // A quoted field goes on past what is read: read as much again.
      if (!table.readOn(part.bytes, std::max(want, part.bytes.size()))) return false;
      continue;
    }
    part.end = cut;
    part.last = cut == part.bytes.size() && table.atEnd();
    return true;
  }
}

bool NextPart(const TableSource& table, const TablePart& before, bool lastPart, size_t partBytes,
              TablePart& part) {
  part.bytes.assign(before.Rest());
  part.end = 0;
  part.last = before.last;
  if (before.last) return true;  // no rows are left for it
  bool read = true;
  if (lastPart) {
    while (read && !table.atEnd()) read = table.readOn(part.bytes, std::max(partBytes, part.bytes.size()));
  } else {
    read = CutAfter(table, part, partBytes);
  }
  // After a fault the part keeps all it holds and is marked last, so parts made after it come out
  // empty without reading again.
  if (lastPart || !read) {
    part.end = part.bytes.size();
    part.last = true;
  }
  return read;
}

TableRead ReadHead(const TableSource& table, csv::Reader& reader, const std::function<bool()>& headerRead,
                   size_t partBytes, TablePart& first, size_t& headBytes) {
  headBytes = 0;
  TableRead read = TableRead::kRead;
  while (read == TableRead::kRead && !headerRead()) {
    first.bytes.erase(0, first.end);
    if (!CutAfter(table, first, 0)) return TableRead::kFaulted;
    if (first.end == 0) break;  // the table's end
    if (!reader.Feed(first.Rows())) read = TableRead::kNoCsv;
    headBytes += first.end;
  }
  first.bytes.erase(0, first.end);
  first.end = 0;
  first.last = false;
  // Bytes can be empty before the table's end only when the header was read before the call; this
  // read keeps empty meaning the end.
  if (read == TableRead::kRead && first.bytes.empty() && !table.readOn(first.bytes, partBytes))
    return TableRead::kFaulted;
  return read;
}

TableRead ReadRest(const TableSource& table, csv::Reader& reader, TablePart& first, size_t partBytes) {
  // Empty bytes after a read are taken as the end, so `partBytes` must not be 0.
  while (!first.bytes.empty()) {
    if (!reader.Feed(first.bytes)) return TableRead::kNoCsv;
    first.bytes.clear();
    if (!table.readOn(first.bytes, partBytes)) return TableRead::kFaulted;
  }
  return reader.Finish() ? TableRead::kRead : TableRead::kNoCsv;
}

}  // namespace sw::interchange
