/*
 * Runs one editing session over a list of strings, handing each entry to EditField and using the
 * field number it leaves behind to pick the next. Results go straight into the caller's list, so a
 * copy taken at the start serves to undo them on cancel. The list must hold at least one entry.
 */
#include "userdefs/entry_editor.h"

#include <algorithm>
#include <vector>

#include "userdefs/userdefs_context.h"
#include "text/convert.h"
#include "widgets/field_editor.h"

namespace sw {

void EditEntries(const UserDefsContext& p, const EntryLoop& loop) {
  const std::vector<std::string> before(loop.entries.begin(), loop.entries.end());
  const int count = static_cast<int>(loop.entries.size());
  const int lastField = loop.firstField + count - 1;
  p.editor.formActive = true;
  int field = loop.firstField;
  while (true) {
    // With 40 entries from field 21, 20 becomes 60 and 61 becomes 21.
    if (field < loop.firstField) field = lastField;
    if (field > lastField) field = loop.firstField;
    const int index = field - loop.firstField;
    std::string& entry = loop.entries[static_cast<size_t>(index)];
    if (loop.beforeEntry) loop.beforeEntry(index);
    const EntryPlace place = loop.place(index);
    FieldEdit edit{.row = place.row,
                   .column = place.column,
                   .width = loop.width,
                   .text = TrimRight(entry),
                   .fieldNumber = field};
    p.con.Locate(place.row, place.column);
    EditField(p.ui, p.editor, edit);
    entry = loop.fixedWidth ? FixedText(edit.text, static_cast<size_t>(loop.width))
                            : TrimRight(edit.text);
    field = edit.fieldNumber;
    // The entry is already stored here, so ending the form keeps it.
    if (!p.editor.formActive) return;
    if (p.editor.cancelled) {
      std::copy(before.begin(), before.end(), loop.entries.begin());
      return;
    }
    if (loop.afterEntry) loop.afterEntry();
  }
}

}  // namespace sw
