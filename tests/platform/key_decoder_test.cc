/*
 * Feeds terminal bytes to the decoder and compares the DOS keys that come out. A table of
 * sequences is decoded twice, whole and byte by byte, and both must give the same keys. Finished
 * keys queue up until taken, while an unfinished sequence stays pending until more bytes,
 * EndOfInput or a late enough Settle decides it. The remaining tests cover that waiting state, its
 * timing and Clear.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/console.h"
#include "platform/keys.h"

namespace sw {
namespace {

std::string Ext(char scanCode) { return ExtendedKey(scanCode); }

struct DecodeCase {
  const char* what;
  // A std::string carries its own length, so the NUL case can hold a zero byte that would end a
  // plain literal.
  std::string bytes;
  std::vector<std::string> keys;
  bool quietAfter = true;  // the escape delay passes after the bytes
};

// Builds the over-long rows: "1;" twenty times puts 40 bytes before the final 'A', which must be
// swallowed with them and not come out as Up.
std::string Repeat(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

std::vector<std::string> TakeAll(KeyDecoder& decoder) {
  // Takes only finished keys; a sequence still waiting stays in the decoder, which is how the rows
  // with quietAfter false come out empty.
  std::vector<std::string> keys;
  while (decoder.HasKey()) keys.push_back(decoder.TakeKey());
  return keys;
}

std::vector<std::string> DecodeWhole(const DecodeCase& c) {
  KeyDecoder decoder;
  decoder.Feed(c.bytes);
  if (c.quietAfter) decoder.EndOfInput();
  return TakeAll(decoder);
}

// Bytes may arrive one read at a time; a sequence split over reads must
// decode the same as when it comes whole.
std::vector<std::string> DecodeBytewise(const DecodeCase& c) {
  KeyDecoder decoder;
  // EndOfInput must wait until after the loop: called between bytes, it would settle a lone Esc
  // and leave the rest of its sequence as plain characters.
  for (char b : c.bytes) decoder.Feed(std::string(1, b));
  if (c.quietAfter) decoder.EndOfInput();
  return TakeAll(decoder);
}

TEST(KeyDecoderTest, DecodesTerminalInputToDosKeys) {
  // A hex escape takes in every hex digit after it, so "\x1b1" would not be Esc and '1'; joining
  // the strings keeps them apart.
  const std::string esc = "\x1b";
  // The eighth-bit rows rest on taking 0x80 off a byte: 0xF1 becomes 0x71, 'q', so ALT+Q, and 0xB1
  // becomes '1', so F1. UTF-8 goes first when the bytes form a character: 0xC3 0xB1 is one letter,
  // CP437 0xA4, but 0xC3 followed by 'b' is no character, so it gives ALT+C and then "b".
  const std::vector<DecodeCase> cases = {
      {"printable ASCII", "aZ 9~", {"a", "Z", " ", "9", "~"}},
      {"Enter as CR or LF", "\r\n", {"\r", "\r"}},
      {"Tab", "\t", {"\t"}},
      {"Backspace sends DEL", "\x7f", {"\b"}},
      {"Ctrl+Backspace sends BS", "\b", {"\x7f"}},
      {"control keys pass", "\x01\x03\x1a", {"\x01", "\x03", "\x1a"}},
      {"NUL is dropped", std::string("\0a", 2), {"a"}},
      {"lone Esc after the delay", esc, {"\x1b"}},
      {"Esc waits for the delay", esc, {}, false},
      {"Esc Esc is two keys", esc + esc, {"\x1b", "\x1b"}},
      {"Esc then Enter", esc + "\r", {"\x1b", "\r"}},
      {"ALT+q", esc + "q", {key::Alt('Q')}},
      {"ALT+Q", esc + "Q", {key::Alt('Q')}},
      {"ALT+O is not SS3", esc + "O", {key::Alt('O')}},
      {"ALT+O then Enter", esc + "O\r", {key::Alt('O'), "\r"}},
      {"ALT+1..ALT+9, ALT+0 are F1..F10",
       esc + "1" + esc + "2" + esc + "5" + esc + "9" + esc + "0",
       {Ext(scan::F1), Ext(scan::F2), Ext(scan::F5), Ext(scan::F9), Ext(scan::F10)}},
      {"ALT+punctuation is swallowed", esc + "-x", {"x"}},
      {"ALT+UTF-8 is swallowed", esc + "\xc3\xa9x", {"x"}},
      {"xterm F1..F4", esc + "OP" + esc + "OQ" + esc + "OR" + esc + "OS",
       {Ext(scan::F1), Ext(scan::F2), Ext(scan::F3), Ext(scan::F4)}},
      {"vt F1..F5", esc + "[11~" + esc + "[12~" + esc + "[13~" + esc + "[14~" + esc + "[15~",
       {Ext(scan::F1), Ext(scan::F2), Ext(scan::F3), Ext(scan::F4), Ext(scan::F5)}},
      {"F6..F10", esc + "[17~" + esc + "[18~" + esc + "[19~" + esc + "[20~" + esc + "[21~",
       {Ext(scan::F6), Ext(scan::F7), Ext(scan::F8), Ext(scan::F9), Ext(scan::F10)}},
      {"Linux console F1..F5", esc + "[[A" + esc + "[[B" + esc + "[[C" + esc + "[[D" + esc + "[[E",
       {Ext(scan::F1), Ext(scan::F2), Ext(scan::F3), Ext(scan::F4), Ext(scan::F5)}},
      {"cursor keys, normal mode", esc + "[A" + esc + "[B" + esc + "[C" + esc + "[D",
       {Ext(scan::Up), Ext(scan::Down), Ext(scan::Right), Ext(scan::Left)}},
      {"cursor keys, application mode", esc + "OA" + esc + "OB" + esc + "OC" + esc + "OD",
       {Ext(scan::Up), Ext(scan::Down), Ext(scan::Right), Ext(scan::Left)}},
      {"Home/End, xterm", esc + "[H" + esc + "[F" + esc + "OH" + esc + "OF",
       {Ext(scan::Home), Ext(scan::End), Ext(scan::Home), Ext(scan::End)}},
      {"Home/End, vt and rxvt", esc + "[1~" + esc + "[4~" + esc + "[7~" + esc + "[8~",
       {Ext(scan::Home), Ext(scan::End), Ext(scan::Home), Ext(scan::End)}},
      {"Ins Del PgUp PgDn", esc + "[2~" + esc + "[3~" + esc + "[5~" + esc + "[6~",
       {Ext(scan::Ins), Ext(scan::Del), Ext(scan::PgUp), Ext(scan::PgDn)}},
      {"modifiers are ignored", esc + "[1;5A" + esc + "[3;2~" + esc + "[1;2P" + esc + "[15;5~",
       {Ext(scan::Up), Ext(scan::Del), Ext(scan::F1), Ext(scan::F5)}},
      {"Shift+Tab", esc + "[Z", {Ext(15)}},
      {"keypad in application mode", esc + "OM" + esc + "Op" + esc + "Ok", {"\r", "0", "+"}},
      {"unknown sequences are swallowed",
       esc + "[99~" + esc + "[?1;2c" + esc + "[<0;3;4M" + esc + "[G" + esc + "OX" + "k",
       {"k"}},
      {"sequence broken by a control byte", esc + "[1;\r", {"\r"}},
      {"unfinished sequence dropped after the delay", esc + "[1;5", {}},
      {"unfinished sequence waits", esc + "[1;5", {}, false},
      {"UTF-8 with a CP437 code", "\xc3\xa9\xc3\x87\xc2\xbd\xe2\x96\x91",
       {"\x82", "\x80", "\xab", "\xb0"}},
      {"UTF-8 without a CP437 code is dropped", "\xe2\x82\xac" "a\xf0\x9f\x98\x80", {"a"}},
      {"glyph of a control code is not a control key", "\xe2\x86\x92", {}},
      {"invalid UTF-8 is dropped", "\xff\xc0" "a\x80\xbf", {"a"}},
      {"eighth-bit ALT+letter", "\xf1\xe5\xd1", {key::Alt('Q'), key::Alt('E'), key::Alt('Q')}},
      {"eighth-bit ALT before a plain key", "\xf1" "a\xc3" "b", {key::Alt('Q'), "a", key::Alt('C'), "b"}},
      {"eighth-bit ALT+digit", "\xb1\xb0", {Ext(scan::F1), Ext(scan::F10)}},
      {"UTF-8 next to eighth-bit ALT", "\xc3\xa9\xf1\xc3\xb1", {"\x82", key::Alt('Q'), "\xa4"}},
      {"cut-off UTF-8 dropped after the delay", "\xe2\x96", {}},
      {"over-long sequence is skipped to its end", esc + "[" + Repeat("1;", 20) + "Ax", {"x"}},
      {"over-long SS3 sequence too", esc + "O" + Repeat("5", 40) + "P" + "y", {"y"}},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(DecodeWhole(c), c.keys) << c.what;
    EXPECT_EQ(DecodeBytewise(c), c.keys) << c.what << " (byte by byte)";
  }
}

TEST(KeyDecoderTest, PendingSequenceCompletesWithLaterBytes) {
  KeyDecoder decoder;
  decoder.Feed("x\x1b[");
  // A finished key and a waiting sequence can exist together: "x" is ready while Esc and '[' wait
  // for their end.
  EXPECT_TRUE(decoder.Pending());
  EXPECT_EQ(decoder.PeekKey(), "x");
  EXPECT_EQ(decoder.TakeKey(), "x");
  EXPECT_FALSE(decoder.HasKey());
  decoder.Feed("6~");
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(decoder.TakeKey(), Ext(scan::PgDn));
  // With no key left, TakeKey returns an empty string.
  EXPECT_EQ(decoder.TakeKey(), "");
}

// A sequence waiting completes the escape delay after its last byte
// arrived, however late it is looked at; a byte before then continues it.
TEST(KeyDecoderTest, WaitingSequenceSettlesFromWhenItsLastByteArrived) {
  constexpr long long kDelay = 25;
  struct Read {
    std::string bytes;
    long long arrivedMs;
  };
  // The limit itself counts as passed: Esc at 100 with a delay of 25 still waits at 124 and
  // settles at 125. An 'O' at 120 moves that to 145. An 'O' stamped 90 counts as 100, or the look
  // at 124 would already find ALT+O.
  struct Case {
    const char* what;
    std::vector<Read> reads;
    long long lookMs;
    std::vector<std::string> keys;  // empty: still waiting
  } cases[] = {
      {"lone Esc, looked at within the delay", {{"\x1b", 100}}, 124, {}},
      {"lone Esc, looked at once the delay passed", {{"\x1b", 100}}, 125, {"\x1b"}},
      {"lone Esc read late, long after it came", {{"\x1b", 100}}, 5000, {"\x1b"}},
      {"the delay counts from the latest byte", {{"\x1b", 100}, {"O", 120}}, 140, {}},
      {"Esc and O, then the delay", {{"\x1b", 100}, {"O", 120}}, 145, {key::Alt('O')}},
      {"a time that goes back counts as the latest", {{"\x1b", 100}, {"O", 90}}, 124, {}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    for (const Read& read : c.reads) decoder.Feed(read.bytes, read.arrivedMs);
    decoder.Settle(c.lookMs, kDelay);
    EXPECT_EQ(TakeAll(decoder), c.keys) << c.what;
    // A sequence either waits whole or settles whole, so bytes are pending exactly when no key
    // came out.
    EXPECT_EQ(decoder.Pending(), c.keys.empty()) << c.what;
  }
  KeyDecoder decoder;
  decoder.Feed("\x1b[", 100);
  // Only 10 ms have passed, so this must leave Esc and '[' waiting for the 'B' that turns them
  // into Down.
  decoder.Settle(110, kDelay);
  decoder.Feed("B", 130);  // the rest came in time
  EXPECT_EQ(TakeAll(decoder), std::vector<std::string>{Ext(scan::Down)});
}

TEST(KeyDecoderTest, ClearForgetsKeysAndBytes) {
  KeyDecoder decoder;
  decoder.Feed("ab\x1b");
  decoder.Clear();
  EXPECT_FALSE(decoder.HasKey());
  EXPECT_FALSE(decoder.Pending());
  // Had the Esc survived Clear, these bytes would complete it to F1 and not give two letters.
  decoder.Feed("OP");
  EXPECT_EQ(TakeAll(decoder), (std::vector<std::string>{"O", "P"}));
}

}  // namespace
}  // namespace sw
