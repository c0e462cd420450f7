// A long table cut into parts where its rows start, for readers that read
// the parts side by side: each part's bytes are read on from the table as
// the part before it is cut, into memory the part keeps using.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/csv_table.h"
#include "platform/parallel.h"

namespace sw::interchange {

// A part's bytes: those of its rows, then the start of the next part's,
// up to where the reading stopped.
struct alignas(kThreadApart) TablePart {
  std::string bytes;
  size_t end = 0;     // where its rows end
  bool last = false;  // they end the table

  std::string_view Rows() const { return std::string_view(bytes).substr(0, end); }
  std::string_view Rest() const { return std::string_view(bytes).substr(end); }
};

// Where the bytes come from: `readOn` appends the next `most` bytes of the
// table (fewer only at its end) and is false on a fault; `atEnd` says the
// end has been read.
struct TableSource {
  std::function<bool(std::string& into, size_t most)> readOn;
  std::function<bool()> atEnd;
};

// Reads on until `part` holds a row start past `from` (a line feed outside
// quotes, counted from the part's start, which is a row's), or the table's
// end; where its rows are cut goes in its `end`. False on a read fault.
bool CutAfter(const TableSource& table, TablePart& part, size_t from);

// Starts `part` with what the part before it read past its rows, then
// reads on to its own cut after `partBytes`, or to the table's end when
// it is the last. False on a read fault (the part then ends the table).
bool NextPart(const TableSource& table, const TablePart& before, bool lastPart, size_t partBytes,
              TablePart& part);

// How reading a table's head or its rest went: read, or stopped at a read
// fault (the source says why) or at a row that is no CSV (the reader says
// where).
enum class TableRead { kRead, kFaulted, kNoCsv };

// Feeds `reader` the table's rows one at a time until `headerRead` says
// the header is read, or the table ends. `first` then holds what was read
// past the rows fed (something, unless the table ends there) and
// `headBytes` their length.
TableRead ReadHead(const TableSource& table, csv::Reader& reader, const std::function<bool()>& headerRead,
                   size_t partBytes, TablePart& first, size_t& headBytes);

// Feeds `reader` the rest of the table, `first`'s bytes first, and ends
// it: for a table whose rows are only checked for being CSV.
TableRead ReadRest(const TableSource& table, csv::Reader& reader, TablePart& first, size_t partBytes);

// What reading a table's parts came to: read to its end, or stopped at a
// read fault (the source says why) or at the first row that is no CSV.
struct PartsRead {
  bool faulted = false;
  std::string error;  // why the text is no CSV, and where: its line counted from the table's start
};

// How the rows of the parts are read and taken: `readRow` reads a row into
// the part's rows on a thread of its own (`slot`, from 0 to the threads,
// the caller's last: what a thread keeps from part to part), `endPart`
// is told when a part's rows are all read, `take` takes them (their lines
// `lines` past the part's own) on the caller's thread, in the table's
// order. `Rows` starts each part empty (Clear).
template <typename Rows>
struct PartsReading {
  std::function<void(const csv::RowView& row, size_t slot, Rows& into)> readRow;
  std::function<void(size_t slot, Rows& into)> endPart;
  std::function<void(Rows& rows, int lines)> take;
};

// Reads the rest of a table after `first` (whose rows are taken already,
// what was read past them still in it) in parts of about `partBytes`, each
// cut where a row starts and read by a reader of its own counting lines
// from 1, on up to `threads` threads, never more than `ahead` parts past
// the one being taken. `length` is the table's rest when it was opened: it
// tells how many parts; the last reads on to the end, however far that has
// moved. `line` is the line the rest starts on.
template <typename Rows>
PartsRead ReadTableParts(const TableSource& source, const TablePart& first, size_t length, size_t partBytes,
                         size_t threads, size_t ahead, int line, const PartsReading<Rows>& reading) {
  PartsRead result;
  if (first.bytes.empty()) return result;
  const size_t parts = length / partBytes + 1;
  // Part i in slot i % (ahead + 1), its bytes and rows, until it is taken.
  std::vector<TablePart> bytes(ahead + 1);
  std::vector<Rows> rows(ahead + 1);
  std::vector<char> failed(ahead + 1, 0);  // no CSV from a row of it on
  std::vector<int> lines(ahead + 1, 0);     // its line feeds
  std::vector<char> faulted(parts, 0);     // its bytes could not all be read
  auto cut = [&](size_t part, size_t) {
    const TablePart& before = part == 0 ? first : bytes[(part - 1) % bytes.size()];
    faulted[part] = !NextPart(source, before, part + 1 == parts, partBytes, bytes[part % bytes.size()]);
  };
  auto read = [&](size_t part, size_t slot) {
    const size_t at = part % bytes.size();
    Rows& into = rows[at];
    into.Clear();
    failed[at] = false;
    lines[at] = 0;
    if (bytes[at].end == 0) return;
    csv::Reader reader([&](const csv::RowView& row) { reading.readRow(row, slot, into); }, 1);
    failed[at] = !reader.Feed(bytes[at].Rows()) || (bytes[at].last && !reader.Finish());
    lines[at] = reader.NextRowLine() - 1;
    reading.endPart(slot, into);
  };
  Workers workers(parts, threads, ahead, cut, read);
  for (size_t part = 0; part < parts; ++part) {
    workers.Wait(part);
    if (faulted[part]) {
      result.faulted = true;
      return result;
    }
    const size_t at = part % bytes.size();
    reading.take(rows[at], line - 1);
    if (failed[at]) {
      // The fault's line, counted from the table's start.
      csv::Reader again([](const csv::RowView&) {}, line);
      if (again.Feed(bytes[at].Rows()) && bytes[at].last) again.Finish();
      result.error = again.Error();
      return result;
    }
    line += lines[at];
  }
  return result;
}

}  // namespace sw::interchange
