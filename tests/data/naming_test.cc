/*
 * Checks how card type and manufacturer names are shortened to the codes that make up file names
 * such as TOPSBSBL.
 */
#include "data/naming.h"

#include <gtest/gtest.h>

namespace sw {
namespace {

TEST(NamingTest, CodesOfCardTypesAndManufacturers) {
  EXPECT_EQ(KeepChars("Upper Deck", kNameLetters), "UPPERDECK");
  struct Case {
    const char* name;
    const char* typeCode;
    // Takes the first two and last two letters: DONRUSS gives DO and SS. With fewer than four
    // letters the code is empty.
    const char* makerCode;
  } cases[] = {
      {"BASEBALL", "BSBL", "BALL"}, {"FOOTBALL", "FOOT", "FOLL"}, {"BASKETBALL", "BSKT", "BALL"},
      {"HOCKEY", "HOCK", "HOEY"},   {"TOPPS", "TOPP", "TOPS"},    {"FLEER", "", "FLER"},
      {"DONRUSS", "DONR", "DOSS"},  {"UPPER DECK", "PPRD", "UPCK"}, {"UPPER-DECK", "PPRD", "UPCK"},
      {"AUTO", "", "AUTO"},         {"SCD", "", ""},              {"3M", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CardTypeCode(c.name), c.typeCode) << c.name;
    EXPECT_EQ(ManufacturerCode(c.name), c.makerCode) << c.name;
  }
}

}  // namespace
}  // namespace sw
