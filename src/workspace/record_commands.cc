#include "workspace/record_commands.h"

#include "console/convert.h"
#include "console/keys.h"

namespace sw {

bool AskToDelete(Program& p, const DeleteWindow& window) {
  Ui& ui = p.ui;
  ScreenSave beneath = ui.SaveRect(16, 65, 2, 7);
  auto tones = [&] {
    if (!ui.SoundOn()) return;
    p.sound.Tone(550, window.toneTicks);
    p.sound.Tone(400, window.toneTicks);
  };
  if (window.tonesFirst) tones();
  ui.ClearStatusRow(15);
  if (!window.tonesFirst) tones();
  OpenCommandWindow(p, {.top = 2, .left = 16, .bottom = 6, .right = 63, .title = " DELETE ",
                        .shadow = window.shadow});
  for (int line = 0; line < 3; ++line) p.con.PrintAt(3 + line, 18, window.lines[line]);
  while (true) {
    std::string key = UpperCase(p.con.GetKey());
    if (key == "Y" || key == "N" || key == key::kEscape) {
      ui.RestoreRect(16, 65, 2, 7, beneath);
      return key == "Y";
    }
    ui.RefuseBeep();
  }
}

}  // namespace sw
