// Where the card workspace and the sets workspace differ, side by side.
// Every difference here is meant: the two workspaces of the DOS program
// behave so. Anything not stated here is the same in both.
#pragma once

namespace sw {

// The QUIT window: rows top to top + 3, columns 15 to 65.
struct QuitWindow {
  int top;
  int effect;
  bool tonesFirst;        // the rising tones come before row 24 is cleared
  bool refusesOtherKeys;  // keys other than Y and N beep (else they are ignored)
};

// The DELETE question: rows 2 to 6, columns 16 to 63.
struct DeleteWindow {
  double toneTicks;  // of the 550 Hz and 400 Hz tones
  bool tonesFirst;   // the tones come before row 24 is cleared
  int shadow;
  const char* lines[3];
};

// The manufacturer window of Change FILE.
struct ManufacturerWindow {
  bool trimLeading;  // the title line shows the name without leading blanks too
  int ruleDashes;    // the rule above the ALT+E hint
};

struct WorkspaceRules {
  // "+" and "-" write the record to the file at once; otherwise they only
  // mark the table changed for the save when the file is left.
  bool quantityWritesAtOnce;
  QuitWindow quit;
  // " Saving.. " stands at this row, column 36, while the file is saved
  // on the way out.
  int savingRow;
  // The colour ALT+Q clears row 24 in before it leaves.
  int leaveRowForeground;
  // Report creation runs with flags.reentry set (its pick lists then
  // offer no report keys of their own).
  bool reportRunsWithReentry;
  // The FIND window's shadow.
  int findShadow;
  DeleteWindow remove;
  ManufacturerWindow manufacturers;
  // [ESC] at the NAME/EDIT menu's field choice sounds the cancel tones.
  bool fieldChoiceCancelTones;
};

inline constexpr WorkspaceRules kCardWorkspaceRules = {
    .quantityWritesAtOnce = false,
    .quit = {.top = 12, .effect = 0, .tonesFirst = false, .refusesOtherKeys = true},
    .savingRow = 21,
    .leaveRowForeground = 14,
    .reportRunsWithReentry = true,
    .findShadow = 16,
    .remove = {.toneTicks = 2,
               .tonesFirst = false,
               .shadow = 16,
               .lines = {"If you're SURE you no longer want this front",
                         "Card to exist, press [Y].  Press [N] to hang",
                         "on to it.  Which would you like to do [Y/N]?"}},
    .manufacturers = {.trimLeading = true, .ruleDashes = 17},
    .fieldChoiceCancelTones = true,
};

inline constexpr WorkspaceRules kSetsWorkspaceRules = {
    .quantityWritesAtOnce = true,
    .quit = {.top = 11, .effect = 2, .tonesFirst = true, .refusesOtherKeys = false},
    .savingRow = 19,
    .leaveRowForeground = 15,
    .reportRunsWithReentry = false,
    .findShadow = 17,
    .remove = {.toneTicks = 3,
               .tonesFirst = true,
               .shadow = 17,
               .lines = {"If you're SURE you no longer want this front",
                         "card to exist, press [Y].  Press [N] to hang",
                         "on to it.  Which would you like to do (Y/N)?"}},
    .manufacturers = {.trimLeading = false, .ruleDashes = 16},
    .fieldChoiceCancelTones = false,
};

}  // namespace sw
