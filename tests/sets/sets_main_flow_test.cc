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
  t.program.runSetsWorkspace = RunSetsWorkspace;
  t.program.saveOpenSetFile = SaveOpenSetFile;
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

}  // namespace
}  // namespace sw
