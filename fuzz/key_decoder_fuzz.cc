// Bytes from the terminal in any order and any pieces. Every key is one
// character or character 0 and a scan code; nothing waits once the input
// is complete; and neither how the bytes were cut into reads nor when they
// were looked at changes the keys, as long as no look came the escape
// delay after the last byte.
#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "fuzz_support.h"

namespace {

bool IsDosKey(const std::string& key) {
  if (key.size() == 1) return key[0] != '\0';
  return key.size() == 2 && key[0] == '\0' && key[1] != '\0';
}

std::vector<std::string> Drain(sw::KeyDecoder& decoder) {
  std::vector<std::string> keys;
  while (decoder.HasKey()) keys.push_back(decoder.TakeKey());
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte seeds the lengths of the reads.
  unsigned cut = data[0] | 1u;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  sw::KeyDecoder whole;
  whole.Feed(bytes);
  whole.EndOfInput();
  sw::fuzz::Require(!whole.Pending(), "nothing waits after the end of input");
  std::vector<std::string> keys = Drain(whole);
  for (const std::string& key : keys) sw::fuzz::Require(IsDosKey(key), "keys in DOS form");
  sw::fuzz::Require(keys.size() <= bytes.size(), "no more keys than bytes");

  // Reads a few milliseconds apart, each looked at late or at once.
  constexpr long long kDelayMs = 25;
  sw::KeyDecoder pieces;
  long long now = 1000;
  for (size_t at = 0; at < bytes.size();) {
    cut = cut * 1103515245u + 12345u;
    size_t length = 1 + (cut >> 16) % 7;
    long long arrived = now + (cut >> 8) % kDelayMs;
    pieces.Feed(bytes.substr(at, length), arrived);
    now = arrived + (cut >> 4) % kDelayMs;
    pieces.Settle(now, kDelayMs);
    at += length;
  }
  pieces.Settle(now + kDelayMs, kDelayMs);
  sw::fuzz::Require(!pieces.Pending(), "the delay completes the input");
  sw::fuzz::Require(Drain(pieces) == keys, "the same keys whatever the reads");

  // The delay passes after every byte, seen at once or only much later:
  // still only DOS keys, and nothing left over.
  sw::KeyDecoder slow;
  now = 0;
  for (char c : bytes) {
    slow.Feed(std::string_view(&c, 1), now);
    cut = cut * 1103515245u + 12345u;
    now += kDelayMs + (cut >> 16) % 1000;
    slow.Settle(now, kDelayMs);
    sw::fuzz::Require(!slow.Pending(), "a pause completes the input");
  }
  for (const std::string& key : Drain(slow)) sw::fuzz::Require(IsDosKey(key), "keys in DOS form");
  return 0;
}
