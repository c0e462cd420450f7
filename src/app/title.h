// The animated logo that opens and closes the program.
#pragma once

namespace sw {

class Ui;

// The title: the letters of STACKWISE build up across rows 2 to 7, the
// banner grows in on row 25 and stars run round the logo until the space
// bar. Expects the screen blank in the status background, as WipeScreen
// leaves it; returns with the logo, "tm" at row 2, column 77, and the banner.
void ShowTitle(Ui& ui);

// The closing animation over whatever is on the screen. Returns with every
// cell blank in 7 on 0 and the hidden cursor at row 2, column 1; reads no key.
void LogoFarewell(Ui& ui);

}  // namespace sw
