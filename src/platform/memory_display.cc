/*
 * Turns a key script into a queue that ReadKey empties from the front. Each queued key carries a
 * typed-ahead mark: a waiting read takes the front key either way, a poll only a marked one. Both
 * kinds share one queue, so an unmarked key at the front hides typed-ahead keys behind it from
 * polls.
 */
#include "platform/memory_display.h"

#include <map>

#include "platform/failure.h"
#include "platform/keys.h"

namespace sw {

namespace {

const std::map<std::string, std::string>& NamedKeys() {
  static const std::map<std::string, std::string> keys = {
      {"ENTER", "\r"},
      {"ESC", "\x1b"},
      {"TAB", "\t"},
      {"BS", "\b"},
      {"CTRL+BS", "\x7f"},
      {"UP", ExtendedKey(scan::Up)},
      {"DOWN", ExtendedKey(scan::Down)},
      {"LEFT", ExtendedKey(scan::Left)},
      {"RIGHT", ExtendedKey(scan::Right)},
      {"HOME", ExtendedKey(scan::Home)},
      {"END", ExtendedKey(scan::End)},
      {"PGUP", ExtendedKey(scan::PgUp)},
      {"PGDN", ExtendedKey(scan::PgDn)},
      {"INS", ExtendedKey(scan::Ins)},
      {"DEL", ExtendedKey(scan::Del)},
  };
  return keys;
}

}  // namespace

std::vector<std::string> ParseKeyScript(std::string_view script) {
  std::vector<std::string> keys;
  for (size_t i = 0; i < script.size(); ++i) {
    char c = script[i];
    if (c != '{') {
      keys.emplace_back(1, c);
      continue;
    }
    if (i + 1 < script.size() && script[i + 1] == '{') {
      keys.emplace_back("{");
      ++i;
      continue;
    }
    size_t close = script.find('}', i);
    // A brace that is not closed stands for itself, and reading goes on with the character after
    // it.
    if (close == std::string_view::npos) {
      keys.emplace_back("{");
      continue;
    }
    std::string name(script.substr(i + 1, close - i - 1));
    // Leaves i on the closing brace; the loop's ++i then steps past it.
    i = close;
    auto named = NamedKeys().find(name);
    if (named != NamedKeys().end()) {
      keys.push_back(named->second);
    } else if (name.size() >= 2 && name[0] == 'F') {
      int n = std::stoi(name.substr(1));
      // The F scan codes are consecutive up to F10: {F10} gives 59 + 10 - 1 = 68.
      keys.push_back(ExtendedKey(static_cast<char>(scan::F1 + n - 1)));
    } else if (name.rfind("ALT+", 0) == 0 && name.size() == 5) {
      keys.push_back(ExtendedKey(AltScanCode(name[4])));
    } else {
      keys.push_back(name);  // unknown names pass through as text
    }
  }
  return keys;
}

std::string MemoryBackend::ReadKey(int timeout_ms) {
  if (keys_.empty()) {
    // A negative timeout is a wait, and only a wait on an empty queue throws; a poll gets an empty
    // string.
    if (hangUpAtEnd_ && timeout_ms < 0) throw HangupRequested();
    if (timeout_ms < 0) throw KeyScriptEnded();
    return "";
  }
  if (timeout_ms >= 0 && !keys_.front().typedAhead) return "";
  std::string key = std::move(keys_.front().text);
  keys_.pop_front();
  return key;
}

void MemoryBackend::AddKeys(std::string_view script) {
  for (auto& key : ParseKeyScript(script)) keys_.push_back({std::move(key), false});
}

void MemoryBackend::AddTypeAhead(std::string_view script) {
  for (auto& key : ParseKeyScript(script)) keys_.push_back({std::move(key), true});
}

}  // namespace sw
