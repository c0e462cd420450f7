// The screen toolkit on the memory console, with no program around it: the
// keys it reads, the cells it draws and the tones it makes.
#pragma once

#include <string>
#include <utility>

#include "platform/memory_display.h"
#include "screen/ui.h"

namespace sw::test {

struct MemoryScreen {
  explicit MemoryScreen(std::string commandLine = "", bool monochrome = false)
      : backend(monochrome), con(backend, clock), ui(con, sound, std::move(commandLine)) {}
  std::string Text(int row, int column, int length) const {
    return ScreenText(con, row, column, length);
  }

  FakeClock clock;
  MemoryBackend backend;
  Console con;
  Sound sound;
  Ui ui;
};

}  // namespace sw::test
