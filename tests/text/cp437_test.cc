#include "text/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/key_decoder.h"

namespace sw {
namespace {

bool IsControlCharacter(wchar_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

TEST(Cp437Test, EveryCodeHasAPrintableDistinctGlyph) {
  std::set<wchar_t> seen;
  for (int code = 0; code < 256; ++code) {
    wchar_t glyph = Cp437Glyph(static_cast<uint8_t>(code));
    EXPECT_FALSE(IsControlCharacter(glyph)) << code;
    EXPECT_FALSE(glyph >= 0xD800 && glyph <= 0xDFFF) << code;
    if (code != 0 && code != 32 && code != 255) {
      EXPECT_TRUE(seen.insert(glyph).second) << code;
    }
  }
  EXPECT_EQ(Cp437Glyph(0), L' ');
  EXPECT_EQ(Cp437Glyph(255), L' ');
}

TEST(Cp437Test, KnownGlyphsAsUtf8) {
  const struct {
    uint8_t code;
    const char* utf8;
  } cases[] = {
      {1, "\u263A"},   {2, "\u263B"},   {3, "\u2665"},   {7, "\u2022"},   {13, "\u266A"},
      {24, "\u2191"},  {25, "\u2193"},  {26, "\u2192"},  {27, "\u2190"},  {'A', "A"},
      {127, "\u2302"}, {130, "\u00E9"}, {176, "\u2591"}, {179, "\u2502"}, {196, "\u2500"},
      {201, "\u2554"}, {205, "\u2550"}, {219, "\u2588"}, {223, "\u2580"}, {225, "\u00DF"},
      {251, "\u221A"}, {254, "\u25A0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437ToUtf8(c.code), c.utf8) << int(c.code);
  EXPECT_EQ(Cp437TextToUtf8("\xc9\xcd\xbb A"), "\u2554\u2550\u2557 A");
}

// Text handed to another program (a table, a page, JSON) reads back as the
// same bytes, the no-break space (255) included, for every printable code.
TEST(Cp437Test, TextForOtherProgramsReadsBackAsTheSameCodes) {
  std::string all;
  for (int code = 32; code < 256; ++code)
    if (code != 127) all += static_cast<char>(code);
  EXPECT_EQ(Utf8TextToCp437(Cp437TextToUtf8(all)), all);
  EXPECT_EQ(Cp437TextToUtf8("a\xff"), "a\u00A0");
}

TEST(Cp437Test, AsciiStandInsArePlainPrintableCharacters) {
  for (int code = 0; code < 256; ++code) {
    char c = Cp437ToAscii(static_cast<uint8_t>(code));
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << code;
  }
  EXPECT_EQ(Cp437ToAscii('x'), 'x');
  EXPECT_EQ(Cp437ToAscii(179), '|');
  EXPECT_EQ(Cp437ToAscii(205), '-');
  EXPECT_EQ(Cp437ToAscii(201), '+');
  EXPECT_EQ(Cp437ToAscii(219), '#');
  EXPECT_EQ(Cp437ToAscii(130), 'e');
}

// A glyph typed on a UTF-8 terminal enters as its own code, except the
// glyphs of control codes, which would act as Enter, Esc or Ctrl+Z.
TEST(Cp437Test, TypedGlyphsRoundTripThroughTheKeyDecoder) {
  for (int code = 1; code < 255; ++code) {
    KeyDecoder decoder;
    decoder.Feed(Cp437ToUtf8(static_cast<uint8_t>(code)));
    decoder.EndOfInput();
    bool control = code < 32 || code == 127;
    if (control) {
      EXPECT_FALSE(decoder.HasKey()) << code;
    } else {
      EXPECT_EQ(decoder.TakeKey(), std::string(1, static_cast<char>(code))) << code;
    }
  }
  EXPECT_EQ(TypedCp437(U'\u03BC'), 230);
  EXPECT_EQ(TypedCp437(U'\u20AC'), -1);
}

}  // namespace
}  // namespace sw
