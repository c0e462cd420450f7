// Bytes from the terminal in any order and any pieces. Every key is one
// character or character 0 and a scan code; nothing waits once the input
// is complete; and how the bytes were cut into reads does not change the
// keys, as long as no pause came between them.
#include <string>
#include <vector>

#include "console/key_decoder.h"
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

  sw::KeyDecoder pieces;
  for (size_t at = 0; at < bytes.size();) {
    cut = cut * 1103515245u + 12345u;
    size_t length = 1 + (cut >> 16) % 7;
    pieces.Feed(bytes.substr(at, length));
    at += length;
  }
  pieces.EndOfInput();
  sw::fuzz::Require(Drain(pieces) == keys, "the same keys whatever the reads");

  // A pause after every byte: still only DOS keys, and nothing left over.
  sw::KeyDecoder slow;
  for (char c : bytes) {
    slow.Feed(std::string_view(&c, 1));
    slow.EndOfInput();
    sw::fuzz::Require(!slow.Pending(), "a pause completes the input");
  }
  for (const std::string& key : Drain(slow)) sw::fuzz::Require(IsDosKey(key), "keys in DOS form");
  return 0;
}
