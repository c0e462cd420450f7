// The flags through which the field editors and pick lists tell their
// callers how an entry ended. One set lives for the whole run.
#pragma once

namespace sw {

struct EditorFlags {
  // Esc was pressed; the caller abandons the form. Cleared when an edit starts.
  bool cancelled = false;
  // The form ended with F10 (or Esc); Tab clears it. The add command reads it.
  bool finishedByF10 = false;
  // A form is being filled in; Tab, F10 and Enter ending a search clear it.
  // While it is clear, Enter in the field editor is refused.
  bool formActive = false;
  // Insert (true) or overstrike typing; Ins toggles it and the choice holds
  // in every later field.
  bool insertMode = false;
  // The pick list's choice is final; false asks the caller to rebuild the
  // entries and call the list again (after the list was edited or reloaded).
  bool listDone = false;
};

}  // namespace sw
