// What the widget tests share: a widget on the memory console, with the
// keys it reads, the tones it makes and the editor flags it sets.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "memory_screen.h"
#include "widgets/editor_flags.h"

namespace sw::test {

struct WidgetTest : ::testing::Test, MemoryScreen {
  EditorFlags flags;

  int Count(ToneEvent tone) const {
    const auto& made = sound.Made();
    return static_cast<int>(std::count(made.begin(), made.end(), tone));
  }
  // The refusal beeps made so far.
  int Refusals() const { return Count(ToneEvent{100, 2}); }

  // Every cell different, so a restore that misses or shifts one shows.
  void FillScreen() {
    for (int offset = 0; offset < kScreenBytes; offset += 2) {
      con.VideoPoke(offset, static_cast<uint8_t>('!' + offset / 2 % 90));
      con.VideoPoke(offset + 1, static_cast<uint8_t>(offset / 2 % 127 + 1));
    }
  }
};

}  // namespace sw::test
