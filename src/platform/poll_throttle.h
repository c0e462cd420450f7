// How often a look for a key that must not wait goes to the terminal. A
// report looks for [ESC] before every card it reads; asking the kernel each
// time would cost a system call a card. A look within the same tick of the
// clock (a millisecond, or the few of a coarse clock) as one that found
// nothing gets the same answer without asking: no key waits longer than
// that to be seen, and nothing else changes.
#pragma once

namespace sw {

class PollThrottle {
 public:
  static constexpr long long kQuietMs = 1;

  // Whether a look at `nowMs` must ask the terminal.
  bool MustAsk(long long nowMs) const {
    return !quiet_ || nowMs - lastEmptyMs_ >= kQuietMs || nowMs < lastEmptyMs_;
  }
  // What the terminal answered: nothing (at nowMs), or input.
  void FoundNothing(long long nowMs) {
    quiet_ = true;
    lastEmptyMs_ = nowMs;
  }
  void FoundInput() { quiet_ = false; }

 private:
  bool quiet_ = false;
  long long lastEmptyMs_ = 0;
};

}  // namespace sw
