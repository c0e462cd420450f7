/*
 * Checks how card types, manufacturers and years become data file names, and how those names are
 * taken apart again. A name is a four-letter manufacturer code, a four-letter type code and an
 * extension: D and two year characters for cards, C and the same two for their checklist, SET for
 * sets. Names are composed, parsed and altered in tables of cases, and the case's name is added to
 * each failure message.
 */
#include "data/naming.h"

#include <gtest/gtest.h>

#include "platform/disk.h"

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
    // The type code is the first four letters left once A, E and U are dropped; O stays, so HOCKEY
    // gives HOCK. FLEER leaves only F, L and R, which is too few, and the code is empty.
    EXPECT_EQ(CardTypeCode(c.name), c.typeCode) << c.name;
    // The maker code joins the first two and last two letters, so DONRUSS gives DO and SS. A name
    // of fewer than four letters has no code.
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
    // Only the D of the extension changes to C. Set files, reports, a year that is neither digits
    // nor RR, and a name with a blank inside all give an empty result.
    EXPECT_EQ(ChecklistFileName(c.cardFile), c.checklist) << c.cardFile;
    if (*c.checklist) {
      // The way back returns capitals, so the lower-case row must be raised before comparing.
      EXPECT_EQ(CardFileOfChecklist(c.checklist), UpperCase(c.cardFile));
    }
  }
  EXPECT_EQ(CardFileOfChecklist("TOPSBSBL.D87"), "");
}

}  // namespace
}  // namespace sw

namespace sw {
namespace {

// Every name the program composes, and what reading it back gives.
TEST(NamingTest, DataFileNamesComposeAndReadBack) {
  struct Case {
    const char* cardType;
    const char* manufacturer;  // "" for Mixed
    const char* yearColumn;    // "" for the set file
    const char* name;
    DataKind kind;
    const char* yearCode;
    int year;
  } cases[] = {
      {"BASEBALL", "TOPPS", "1992", "TOPSBSBL.D92", DataKind::kYear, "92", 1992},
      {"Baseball ", "topps", "1950", "TOPSBSBL.D50", DataKind::kYear, "50", 1950},
      {"BASEBALL", "TOPPS", "2005", "TOPSBSBL.D05", DataKind::kYear, "05", 2005},
      {"BASEBALL", "", "RARE", "MIXDBSBL.DRR", DataKind::kRare, "RR", 0},
      {"FOOTBALL", "UPPER DECK", "", "UPCKFOOT.SET", DataKind::kSets, "", 0},
      {"BASEBALL", "", "", "MIXDBSBL.SET", DataKind::kSets, "", 0},
  };
  for (const Case& c : cases) {
    // Only the last two digits of the year column reach the name, and the case and trailing blanks
    // of the type and manufacturer do not matter.
    EXPECT_EQ(DataFileOf(c.cardType, c.manufacturer, c.yearColumn), c.name) << c.name;
    auto parsed = ParseDataFileName(c.name);
    // The result is dereferenced below, so the test has to stop here when a name does not parse.
    ASSERT_TRUE(parsed) << c.name;
    EXPECT_EQ(parsed->kind, c.kind) << c.name;
    EXPECT_EQ(parsed->yearCode, c.yearCode) << c.name;
    // The two digits are widened to a full year, 50 to 1950 and 05 to 2005. Rare and set files
    // have no year and give 0.
    EXPECT_EQ(parsed->year, c.year) << c.name;
    EXPECT_EQ(parsed->IsMixed(), *c.manufacturer == '\0') << c.name;
    EXPECT_EQ(IsMixedFileName(c.name), parsed->IsMixed()) << c.name;
    EXPECT_EQ(IsSetFileName(c.name), c.kind == DataKind::kSets) << c.name;
    EXPECT_TRUE(NameMatches(kAnyCardFile, c.name) || c.kind == DataKind::kSets) << c.name;
  }
  // A name of too few letters gives no file; lower case reads as capitals.
  EXPECT_EQ(DataFileOf("SCD", "TOPPS", "1992"), "");
  EXPECT_EQ(DataFileOf("BASEBALL", "3M", "1992"), "");
  EXPECT_EQ(ParseDataFileName("topsbsbl.d92")->typeCode, "BSBL");
  // The name must fit in full: a letter in the year, another extension or a base of seven letters
  // is refused.
  for (const char* other : {"TOPSBSBL.D9X", "TOPSBSBL.TXT", "TOPSBSB.D92", "SW_USER.DAT", ""})
    EXPECT_FALSE(ParseDataFileName(other)) << other;

  // The names Change FILE and the selection make from another one.
  EXPECT_EQ(DataFileNameOf(DataBaseName("TOPS", "BSBL"), DataKind::kYear, "87"), "TOPSBSBL.D87");
  // The first four characters are replaced while type and extension stay, so this works for set
  // files as well as card files.
  EXPECT_EQ(WithManufacturerCode("TOPSBSBL.D87", kMixedCode), "MIXDBSBL.D87");
  EXPECT_EQ(WithManufacturerCode("MIXDHOCK.SET", "FLER"), "FLERHOCK.SET");
  EXPECT_EQ(WithYearCode("TOPSBSBL.D87", "RR"), "TOPSBSBL.DRR");
  EXPECT_EQ(WithYearCode("TOPSBSBL.DRR", "91"), "TOPSBSBL.D91");
  EXPECT_EQ(CardFilesPattern("BSBL"), "????BSBL.D??");
  EXPECT_TRUE(NameMatches(CardFilesPattern("BSBL"), "MIXDBSBL.DRR"));
  EXPECT_FALSE(NameMatches(CardFilesPattern("BSBL"), "TOPSBSBL.SET"));
}

// The parts the file table and the history lines read by their places: in
// capitals whatever the case on the disk, nothing for a name too short.
TEST(NamingTest, PartsOfANameByTheirPlaces) {
  struct Case {
    const char* name;
    const char* manufacturerCode;
    const char* typeCode;
    const char* yearCode;
    bool mixed;
  } cases[] = {
      {"TOPSBSBL.D92", "TOPS", "BSBL", "92", false},
      {"mixdhock.drr", "MIXD", "HOCK", "RR", true},
      {"FLERFOOT.SET", "FLER", "FOOT", "ET", false},
      {"TOPSBSBL.D9X", "TOPS", "BSBL", "9X", false},
      {"TOPSBSB", "TOPS", "", "SB", false},
      {"MIX", "", "", "IX", false},
      {"", "", "", "", false},
  };
  // These functions cut by position and do not check that the name is a data file. The year code
  // is simply the last two characters, hence "ET" for a set file and "IX" for "MIX", so a caller
  // must know the kind of file before relying on it. The type code needs all eight characters of
  // the base: "TOPSBSB" has a manufacturer code but no type code.
  for (const Case& c : cases) {
    EXPECT_EQ(ManufacturerCodeOf(c.name), c.manufacturerCode) << c.name;
    EXPECT_EQ(TypeCodeOf(c.name), c.typeCode) << c.name;
    EXPECT_EQ(YearCodeOf(c.name), c.yearCode) << c.name;
    EXPECT_EQ(IsMixedFileName(c.name), c.mixed) << c.name;
  }
}

}  // namespace
}  // namespace sw
