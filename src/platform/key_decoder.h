// Turns the bytes a terminal sends for key presses into the keys of the
// console (one character, or character 0 and a scan code). It knows the
// sequences of xterm, VTE, Konsole, the Linux console and tmux/screen; it
// does no input itself, so the caller feeds it what it reads. ALT arrives as
// an Esc prefix or, from an xterm left in its eighth-bit mode, as a byte
// 0x80 | key wherever that byte cannot be UTF-8. ALT+1 .. ALT+9 and ALT+0
// stand for F1 .. F10. Typed UTF-8 characters of code page 437 arrive as
// their code-page-437 codes; others are dropped.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace sw {

class KeyDecoder {
 public:
  // Decodes the bytes that arrived at `arrivedMs` (milliseconds of the
  // caller's clock; times never go back). A sequence cut off at the end
  // waits for the next bytes, for its delay to pass (Settle) or EndOfInput.
  void Feed(std::string_view bytes, long long arrivedMs = 0);
  // No byte came within the escape delay: the sequence waiting is complete
  // as it stands (a lone Esc is the Esc key, Esc and "O" is ALT+O).
  void EndOfInput();
  // EndOfInput once `delayMs` passed by `nowMs` since the last byte of the
  // sequence waiting arrived, however late the caller looks.
  void Settle(long long nowMs, long long delayMs);
  // When the sequence waiting settles unless more bytes come.
  long long SettlesAtMs(long long delayMs) const { return lastArrivalMs_ + delayMs; }
  // True when the start of a sequence waits for more bytes.
  bool Pending() const { return !bytes_.empty(); }

  bool HasKey() const { return !keys_.empty(); }
  // The oldest decoded key, or "" when there is none.
  const std::string& PeekKey() const;
  std::string TakeKey();
  // Forgets every key and byte (after the terminal was handed away).
  void Clear();

 private:
  void Decode(bool complete);

  std::string bytes_;  // the undecoded rest of the input
  std::deque<std::string> keys_;
  bool skippingSequence_ = false;  // inside a sequence too long to be a key
  long long lastArrivalMs_ = 0;    // when the latest byte arrived
};

}  // namespace sw
