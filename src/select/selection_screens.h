// Choosing the data file to work on.
#pragma once

namespace sw {

class Program;

// Fills the program's selection with the data file to open.
void SelectDataFile(Program& program);

}  // namespace sw
