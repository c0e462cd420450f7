// A console backend for tests: keys come from a script, the screen stays in
// memory to be read back. Scripted keys are pressed one by one whenever the
// program waits for a key, so draining the keyboard does not eat them; keys
// added as typed ahead are already waiting for a poll. When the script is
// used up while the program waits, KeyScriptEnded ends the program it drives.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"

namespace sw {

// Parses a key script: plain characters stand for themselves; names in
// braces are special keys: {ENTER} {ESC} {TAB} {BS} {CTRL+BS} {UP} {DOWN}
// {LEFT} {RIGHT} {HOME} {END} {PGUP} {PGDN} {INS} {DEL} {F1}..{F10}
// {ALT+X}; "{{" is a brace.
std::vector<std::string> ParseKeyScript(std::string_view script);

class MemoryBackend : public ConsoleBackend {
 public:
  explicit MemoryBackend(bool monochrome = false) : monochrome_(monochrome) {}

  void Present(const ScreenMemory&, const CursorState&) override { ++presents_; }
  std::string ReadKey(int timeout_ms) override;
  bool KeyWaiting(int) override { return !keys_.empty() && keys_.front().typedAhead; }
  bool IsMonochromeAdapter() const override { return monochrome_; }

  void AddKeys(std::string_view script);
  void AddKey(std::string key) { keys_.push_back({std::move(key), false}); }
  // Keys the user typed before the program looks: a poll sees them.
  void AddTypeAhead(std::string_view script);
  size_t KeysLeft() const { return keys_.size(); }
  int Presents() const { return presents_; }
  void SetMonochrome(bool monochrome) { monochrome_ = monochrome; }
  // When the script is used up, the terminal hangs up instead.
  void HangUpAtEnd() { hangUpAtEnd_ = true; }

 private:
  struct Key {
    std::string text;
    bool typedAhead;
  };
  std::deque<Key> keys_;
  bool monochrome_;
  bool hangUpAtEnd_ = false;
  int presents_ = 0;
};

}  // namespace sw
