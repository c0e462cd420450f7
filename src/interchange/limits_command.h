// `stackwise limits`: prints the collection's limits or switches them. The
// switch back to classic limits is refused while a card file lies outside
// them, so that no card ever becomes unreachable.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/disk.h"

namespace sw {

struct LimitsOptions {
  enum class Action { kPrint, kModern, kClassic };
  std::string directory = ".";
  Action action = Action::kPrint;
  // The year the modern limits end with; 0 asks the machine's clock.
  int currentYear = 0;
};

// Prints the limits on `out`; with a switch, takes the directory lock and
// writes the setting first. Messages go to `err`. Returns 0 when done, 1
// when the lock is held elsewhere, the switch to classic is refused or the
// setting cannot be written.
int RunLimitsCommand(const LimitsOptions& options, std::ostream& out, std::ostream& err);

// One line for each card file (*.Dnn, *.DRR) that classic limits cannot
// hold: its name, and that it holds more than 50 cards or cards of a year
// after 1992. Empty when every card file fits.
std::vector<std::string> FilesBeyondClassicLimits(DiskServices& disk);

}  // namespace sw
