#include "data/naming.h"

#include <gtest/gtest.h>

#include "text/convert.h"

namespace sw {
namespace {

TEST(NamingTest, CodesOfCardTypesAndManufacturers) {
  EXPECT_EQ(KeepChars("Upper Deck", kNameLetters), "UPPERDECK");
  struct Case {
    const char* name;
    const char* typeCode;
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

TEST(NamingTest, ACardFilesChecklistHasTheCExtension) {
  struct Case {
    const char* cardFile;
    const char* checklist;
  } cases[] = {
      {"TOPSBSBL.D87", "TOPSBSBL.C87"}, {"topsbsbl.drr", "TOPSBSBL.CRR"}, {"MIXDBSBL.D05", "MIXDBSBL.C05"},
      {"TOPSBSBL.SET", ""},             {"SWREPORT.001", ""},             {"TOPSBSBL.DXX", ""},
      {"SW_USER.DAT", ""},              {"TOPS BBL.D87", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChecklistFileName(c.cardFile), c.checklist) << c.cardFile;
    if (*c.checklist) {
      EXPECT_EQ(CardFileOfChecklist(c.checklist), UpperCase(c.cardFile));
    }
  }
  EXPECT_EQ(CardFileOfChecklist("TOPSBSBL.D87"), "");
}

}  // namespace
}  // namespace sw
