// A long table cut into parts where its rows start, for readers that read
// the parts side by side: each part's bytes are read on from the table as
// the part before it is cut, into memory the part keeps using.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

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

}  // namespace sw::interchange
