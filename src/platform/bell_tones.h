// Tones as the terminal bell, for terminals without audio: one bell per
// cue (a run of tones made close together), never one per tone.
#pragma once

#include <functional>
#include <memory>

#include "platform/sound.h"

namespace sw {

class BellTones : public ToneBackend {
 public:
  // Rings by writing BEL to `fd` (closed at the end when `ownsFd`); `now`
  // gives monotonic seconds.
  BellTones(int fd, bool ownsFd, std::function<double()> now);
  ~BellTones() override;
  BellTones(const BellTones&) = delete;
  BellTones& operator=(const BellTones&) = delete;

  void Play(const ToneEvent& tone) override;

 private:
  int fd_;
  bool ownsFd_;
  std::function<double()> now_;
  ToneTimeline timeline_;
};

// The bell of the controlling terminal (or of standard output when that is
// a terminal); null when there is neither.
std::unique_ptr<ToneBackend> OpenBellTones();

}  // namespace sw
