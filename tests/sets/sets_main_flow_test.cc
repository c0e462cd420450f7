// The sets workspace inside the whole program: entered from the main flow
// for a set file, and handing a card file back to it.
#include <gtest/gtest.h>

#include "app/main_flow.h"
#include "data/card_file.h"
#include "workspace/record_table.h"
#include "sets/sets_workspace.h"
#include "sets_fixture.h"

namespace sw {
namespace {

using test::kSetFileName;
using test::MakeSet;
using test::FileOf;
using test::TestProgram;

TEST(SetsMainFlowTest, FromASetFileToACardFileAndOut) {
  TestProgram t;
  t.InstallDefaults();
  int selections = 0;
  t.program.selectDataFile = [&selections](Program& p) {
    bool sets = selections++ == 0;
    p.selection = {.cardType = "BASEBALL", .cardTypeCode = "BSBL",
                   .manufacturer = FixedText("TOPPS", 12), .year = sets ? "SETs" : "1987",
                   .fileName = sets ? "TOPSBSBL.SET" : "TOPSBSBL.D87", .isSetFile = sets};
  };
  std::vector<SetRecord> sets = {MakeSet("1987", 1, 20), MakeSet("1988", 0, 15)};
  t.dir.Write(kSetFileName, FileOf(sets));
  const std::string cardFile = FileOf({test::Card(0, "Player", 0, 0, 0)});
  t.dir.Write("TOPSBSBL.D87", cardFile);
  // Raise set 2, sort by year (only the table changes), change to the card
  // file through the selection, and quit there; the Z is never read.
  t.Keys(" " "{DOWN}+" "S{F10}" "CO" "QYZ");
  EXPECT_EQ(RunProgram(t.program), 0);
  EXPECT_EQ(t.backend.KeysLeft(), 1u);
  EXPECT_EQ(selections, 2);
  sets[1].quantity = 1;
  EXPECT_EQ(t.dir.Read(kSetFileName), FileOf(sets));
  EXPECT_EQ(t.dir.Read("TOPSBSBL.D87"), cardFile);
  EXPECT_FALSE(t.program.selection.isSetFile);
}

// Rows 2 to 23 while the sets workspace of Fleer's set file waits for its
// first key: opened at start-up, or reached by the keys from Topps 1987.
std::vector<std::string> FleerSetsScreen(bool fromTheCardFile, const std::string& keys) {
  TestProgram t;
  t.InstallDefaults();
  // The start opens the file at once; Change FILE then goes through the
  // real selection screens.
  auto selectionScreens = t.program.selectDataFile;
  t.program.selectDataFile = [fromTheCardFile, selectionScreens, first = true](Program& p) mutable {
    if (!first) return selectionScreens(p);
    first = false;
    bool sets = !fromTheCardFile;
    p.selection = {.cardType = "BASEBALL", .cardTypeCode = "BSBL",
                   .manufacturer = FixedText(sets ? "FLEER" : "TOPPS", 12),
                   .year = sets ? "SETs" : "1987",
                   .fileName = sets ? "FLERBSBL.SET" : "TOPSBSBL.D87", .isSetFile = sets};
  };
  t.dir.Write("FLERBSBL.SET", FileOf({MakeSet("1987", 1, 20)}));
  CardRecord card;
  card.manufacturer = FixedText("TOPPS", 12);
  card.lastName = FixedText("Player", 16);
  auto cardBytes = card.Encode();
  t.dir.Write("TOPSBSBL.D87", std::string(reinterpret_cast<const char*>(cardBytes.data()),
                                          cardBytes.size()));
  t.Keys(keys);
  RunProgram(t.program);  // ends when the keys run out
  EXPECT_TRUE(t.program.selection.isSetFile);
  EXPECT_EQ(t.program.selection.fileName, "FLERBSBL.SET");
  std::vector<std::string> rows;
  for (int row = 2; row <= 23; ++row) rows.push_back(t.Row(row));
  return rows;
}

TEST(SetsMainFlowTest, ChangingFromACardFileLeavesNoCardPanelAroundTheSets) {
  // Change FILE, Other: Baseball, Fleer, SETs.
  EXPECT_EQ(FleerSetsScreen(true, " CO{ENTER}{DOWN}{DOWN}{ENTER}{END}{ENTER}"),
            FleerSetsScreen(false, " "));
}

}  // namespace
}  // namespace sw
