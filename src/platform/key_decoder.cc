#include "platform/key_decoder.h"

#include "platform/keys.h"
#include "text/cp437.h"

namespace sw {

namespace {

constexpr char kEsc = 0x1b;
constexpr char kShiftTabScan = 15;
// Longer than any key sequence: junk this long is dropped unread.
constexpr size_t kLongestSequence = 32;

// What the bytes at the front of the input mean: a key, or nothing (bytes
// to drop), or length 0 when the sequence is cut off and more must come.
struct Match {
  size_t length = 0;
  std::string key;
  bool overlong = false;  // a sequence too long to be a key: skip to its end
};

const Match kIncomplete{};
Match Drop(size_t length) { return {length, ""}; }
Match KeyOf(size_t length, std::string key) { return {length, std::move(key)}; }
Match CharacterKey(size_t length, char c) { return {length, std::string(1, c)}; }
Match Overlong(size_t length) { return {length, "", true}; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool InRange(char c, int low, int high) {
  auto u = static_cast<unsigned char>(c);
  return u >= low && u <= high;
}
bool IsFinalByte(char c) { return InRange(c, 0x40, 0x7E); }
bool IsParameterByte(char c) { return InRange(c, 0x30, 0x3F); }
bool IsIntermediateByte(char c) { return InRange(c, 0x20, 0x2F); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUtf8Lead(char c) { return InRange(c, 0xC2, 0xF4); }
bool IsUtf8Continuation(char c) { return InRange(c, 0x80, 0xBF); }

// ALT+1 .. ALT+9 and ALT+0 are F1 .. F10, for terminals that keep the
// function keys for their own menus; ALT+letter is the letter's ALT key.
std::string AltKey(char c) {
  if (IsLetter(c)) return ExtendedKey(AltScanCode(c));
  if (c == '0') return ExtendedKey(scan::F10);
  if (IsDigit(c)) return ExtendedKey(static_cast<char>(scan::F1 + (c - '1')));
  return "";
}

// A sequence cut off at the end: wait for more, or drop it when no more come.
Match CutOff(std::string_view bytes, bool complete) {
  return complete ? Drop(bytes.size()) : kIncomplete;
}

// A UTF-8 character at `start`: its code-page-437 key, or dropped.
Match MatchUtf8(std::string_view bytes, size_t start, bool complete) {
  auto lead = static_cast<unsigned char>(bytes[start]);
  size_t need = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
              : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (need == 0) return Drop(1);
  char32_t codePoint = lead & (0x7F >> need);
  for (size_t i = 1; i < need; ++i) {
    if (start + i >= bytes.size()) return CutOff(bytes.substr(start), complete);
    auto next = static_cast<unsigned char>(bytes[start + i]);
    if ((next & 0xC0) != 0x80) return Drop(i);  // the stray byte starts anew
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  int code = codePoint >= 0x80 ? TypedCp437(codePoint) : -1;
  if (code < 0) return Drop(need);
  return CharacterKey(need, static_cast<char>(code));
}

// The final bytes that CSI and SS3 sequences share: the cursor keys, Home,
// End and F1 to F4; "" for any other.
std::string CursorOrFunctionKey(char final) {
  switch (final) {
    case 'A': return ExtendedKey(scan::Up);
    case 'B': return ExtendedKey(scan::Down);
    case 'C': return ExtendedKey(scan::Right);
    case 'D': return ExtendedKey(scan::Left);
    case 'H': return ExtendedKey(scan::Home);
    case 'F': return ExtendedKey(scan::End);
    case 'P': case 'Q': case 'R': case 'S':
      return ExtendedKey(static_cast<char>(scan::F1 + (final - 'P')));
    default: return "";
  }
}

// The key of "ESC [ params final"; modifiers after ";" are ignored.
std::string CsiKey(std::string_view params, char final) {
  if (!params.empty() && InRange(params[0], '<', '?')) return "";  // private: reports, mice
  int first = 0;
  for (char c : params) {
    if (c < '0' || c > '9') break;
    first = first * 10 + (c - '0');
    if (first > 1000) return "";
  }
  if (std::string key = CursorOrFunctionKey(final); !key.empty()) return key;
  if (final == 'Z') return ExtendedKey(kShiftTabScan);
  if (final != '~') return "";
  switch (first) {
    case 1: case 7: return ExtendedKey(scan::Home);
    case 2: return ExtendedKey(scan::Ins);
    case 3: return ExtendedKey(scan::Del);
    case 4: case 8: return ExtendedKey(scan::End);
    case 5: return ExtendedKey(scan::PgUp);
    case 6: return ExtendedKey(scan::PgDn);
    default: break;
  }
  if (first >= 11 && first <= 15) return ExtendedKey(static_cast<char>(scan::F1 + first - 11));
  if (first >= 17 && first <= 21) return ExtendedKey(static_cast<char>(scan::F6 + first - 17));
  return "";
}

// "ESC [ ...": a control sequence, or the Linux console's "ESC [ [ A".."E".
Match MatchCsi(std::string_view bytes, bool complete) {
  if (bytes.size() == 2) return CutOff(bytes, complete);
  if (bytes[2] == '[') {
    if (bytes.size() == 3) return CutOff(bytes, complete);
    char c = bytes[3];
    if (!IsFinalByte(c)) return Drop(3);
    if (c >= 'A' && c <= 'E') return KeyOf(4, ExtendedKey(static_cast<char>(scan::F1 + c - 'A')));
    return Drop(4);
  }
  size_t i = 2;
  while (i < bytes.size() && IsParameterByte(bytes[i])) ++i;
  size_t paramsEnd = i;
  while (i < bytes.size() && IsIntermediateByte(bytes[i])) ++i;
  if (i >= kLongestSequence) return Overlong(i);
  if (i == bytes.size()) return CutOff(bytes, complete);
  if (!IsFinalByte(bytes[i])) return Drop(i);  // broken off; the odd byte starts anew
  if (i != paramsEnd) return Drop(i + 1);
  return KeyOf(i + 1, CsiKey(bytes.substr(2, paramsEnd - 2), bytes[i]));
}

// The key of "ESC O final": function and cursor keys, the keypad.
std::string Ss3Key(char final) {
  if (std::string key = CursorOrFunctionKey(final); !key.empty()) return key;
  if (final == 'M') return "\r";
  constexpr std::string_view kKeypad = "*+,-./0123456789";  // ESC O j .. ESC O y
  if (final >= 'j' && final <= 'y') return std::string(1, kKeypad[final - 'j']);
  return "";
}

// "ESC O ...": a key sequence, or ALT+O when nothing fitting follows.
Match MatchSs3(std::string_view bytes, bool complete) {
  Match altO = KeyOf(2, ExtendedKey(AltScanCode('O')));
  if (bytes.size() == 2) return complete ? altO : kIncomplete;
  size_t i = 2;
  while (i < bytes.size() && IsParameterByte(bytes[i])) ++i;
  if (i >= kLongestSequence) return Overlong(i);
  if (i == bytes.size()) return CutOff(bytes, complete);
  if (!IsFinalByte(bytes[i])) return i == 2 ? altO : Drop(i);
  return KeyOf(i + 1, Ss3Key(bytes[i]));
}

// Input starting with Esc: the Esc key, ALT+letter, or a key sequence.
Match MatchEscape(std::string_view bytes, bool complete) {
  if (bytes.size() == 1) return complete ? CharacterKey(1, kEsc) : kIncomplete;
  char next = bytes[1];
  if (next == '[') return MatchCsi(bytes, complete);
  if (next == 'O') return MatchSs3(bytes, complete);
  if (IsLetter(next) || IsDigit(next)) return KeyOf(2, AltKey(next));
  // Esc and a control key (Esc again, Enter) are two keys typed quickly.
  if (InRange(next, 0, 0x1F)) return CharacterKey(1, kEsc);
  if (InRange(next, 0x80, 0xFF)) {
    Match typed = MatchUtf8(bytes, 1, complete);
    return typed.length == 0 ? kIncomplete : Drop(1 + typed.length);
  }
  return Drop(2);  // ALT with a key that has no ALT code here
}

// A byte from 128 on: a UTF-8 character, or xterm's ALT sent as the eighth
// bit of the key (0x80 | letter or digit) where it cannot be UTF-8.
Match MatchHighByte(std::string_view bytes, bool complete) {
  std::string alt = AltKey(static_cast<char>(bytes[0] & 0x7F));
  if (alt.empty()) return MatchUtf8(bytes, 0, complete);
  if (!IsUtf8Lead(bytes[0])) return KeyOf(1, alt);
  if (bytes.size() == 1) return complete ? KeyOf(1, alt) : kIncomplete;
  if (!IsUtf8Continuation(bytes[1])) return KeyOf(1, alt);
  return MatchUtf8(bytes, 0, complete);
}

Match MatchAt(std::string_view bytes, bool complete) {
  char c = bytes[0];
  switch (c) {
    case kEsc: return MatchEscape(bytes, complete);
    case '\r': case '\n': return CharacterKey(1, '\r');
    // xterm and VTE send DEL for Backspace and BS for Ctrl+Backspace.
    case 0x7F: return CharacterKey(1, '\b');
    case '\b': return CharacterKey(1, 0x7F);
    case '\0': return Drop(1);  // a lone 0 would read as the start of an extended key
    default: break;
  }
  if (InRange(c, 0x80, 0xFF)) return MatchHighByte(bytes, complete);
  return CharacterKey(1, c);
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, long long arrivedMs) {
  if (!bytes.empty() && arrivedMs > lastArrivalMs_) lastArrivalMs_ = arrivedMs;
  bytes_.append(bytes);
  Decode(false);
}

void KeyDecoder::EndOfInput() { Decode(true); }

void KeyDecoder::Settle(long long nowMs, long long delayMs) {
  if (Pending() && nowMs - lastArrivalMs_ >= delayMs) EndOfInput();
}

void KeyDecoder::Decode(bool complete) {
  std::string_view rest = bytes_;
  while (!rest.empty()) {
    if (skippingSequence_) {
      // The rest of an over-long sequence, however the reads cut it, up to
      // and including its final byte; any other byte starts anew.
      char c = rest[0];
      if (IsParameterByte(c) || IsIntermediateByte(c)) {
        rest.remove_prefix(1);
        continue;
      }
      skippingSequence_ = false;
      if (IsFinalByte(c)) rest.remove_prefix(1);
      continue;
    }
    Match match = MatchAt(rest, complete);
    if (match.length == 0) break;
    if (!match.key.empty()) keys_.push_back(std::move(match.key));
    skippingSequence_ = match.overlong;
    rest.remove_prefix(match.length);
  }
  bytes_.erase(0, bytes_.size() - rest.size());
}

const std::string& KeyDecoder::PeekKey() const {
  static const std::string kNone;
  return keys_.empty() ? kNone : keys_.front();
}

std::string KeyDecoder::TakeKey() {
  if (keys_.empty()) return "";
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void KeyDecoder::Clear() {
  skippingSequence_ = false;
  lastArrivalMs_ = 0;
  bytes_.clear();
  keys_.clear();
}

}  // namespace sw
