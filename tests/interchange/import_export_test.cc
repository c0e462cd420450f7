/*
 * Runs the export, import and new-set commands, and the check of the program's own arguments,
 * against collections made afresh in a test. A test writes card and set files as raw bytes or a
 * CSV table, runs a command through Run or ImportTable, then judges status, output, error text and
 * the bytes left on disk. Most refusals are proved by a snapshot: Contents before the command must
 * equal Contents after it, so the snapshot has to be taken after the table is written or be given
 * the table's bytes by hand. Status 0 is success, 1 a refusal or failure, 2 wrong usage. The last
 * tests compare two ways of doing the same work, in parts or whole, side by side or in turn, and
 * use a file fault hook that must be cleared again.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>

#include "platform/directory_lock.h"
#include "platform/file_door.h"
#include "interchange/collection.h"
#include "interchange_fixture.h"

namespace sw::test {
namespace {

const std::string kHeader =
    "card_type,manufacturer,year,card_number,first_initial,last_name,quantity,low_price,"
    "high_price,Condition,Position,Special\r\n";
// Goes to TOPSBSBL.D92 as one record of 80 bytes. Tests that count cards or sizes in that file
// rely on this row being accepted.
const std::string kGoodRow = "Baseball,Topps,1992,12,K.,Griffey,2,0.50,1.50,Mint,OF,Rookie\r\n";

// A collection with every kind of file: a manufacturer's year file with
// accented names and every user field filled, a Mixed rare-cards file, a
// file of another card type, and set files of a manufacturer and Mixed.
struct FullCollection : Collection {
  // The files differ in what they put at risk: accents and quotes, a year of RARE, formula-like
  // text, and set records. Tests count on the exact cards, for example the four in TOPSBSBL.D92,
  // so a card added here changes their tallies.
  FullCollection() {
    // The literal is split because a hex escape takes every hex digit after it: written in one
    // piece, the final a would become part of the escape.
    const std::string pena = "Pe\xA4" "a";  // Peña in code page 437
    // The last two cards are equal on purpose. A round trip and an update must both keep two
    // copies of a card rather than fold them into one.
    dir.Write("TOPSBSBL.D92",
              BytesOf<CardRecord>({Card("TOPPS", 1, "J.", pena, 3, 0.05, 12.5, {"Near Mint", "SS", "Rookie"}),
                                   Card("TOPPS", 999, "", "O'Neil, Jr.", 0, 0, 99999.99, {"Good", "P", "Error"}),
                                   Card("TOPPS", 7, "A.", "M\x81ller \"Ace\"", 99, 1, 2, {"Mint", "1B", "All-Star"}),
                                   Card("TOPPS", 7, "A.", "M\x81ller \"Ace\"", 99, 1, 2, {"Mint", "1B", "All-Star"})}));
    // In a Mixed file the manufacturer differs from card to card and keeps its own letter case, as
    // in Donruss beside FLEER. The export has to carry that through for the bytes to match again.
    dir.Write("MIXDBSBL.DRR",
              BytesOf<CardRecord>({Card("Donruss", 30, "K.", "Griffey", 1, 100, 250, {"Mint", "OF", "Rookie"}),
                                   Card("FLEER", 0, "N.", "Ryan", 2, 3.3, 4.4, {"Excellent", "P", "Record"})}));
    // Text a spreadsheet would run as a formula, and apostrophes of its own.
    dir.Write("FLERFOOT.D88",
              BytesOf<CardRecord>({Card("FLEER", 5, "J.", "Montana", 1, 50, 90, {"Mint", "QB", "Traded"}),
                                   Card("FLEER", 6, "=1", "=HYPERLINK(\"x\")", 1, 1, 2, {"+1", "-", "@SUM(A1)"}),
                                   Card("FLEER", 7, "'", "'=1", 1, 1, 2, {"''", "'Tis", "-5"})}));
    // The second set leaves its trailing arguments at their defaults, so nearly empty records go
    // through the round trip too.
    dir.Write("TOPSBSBL.SET",
              BytesOf<SetRecord>({MakeSet("1989", 1, 35.75, "1", "792", "TOPPS", 20, "Factory, \"box\""),
                                  MakeSet("1990", 0, 0, "1", "")}));
    dir.Write("MIXDBSBL.SET", BytesOf<SetRecord>({MakeSet("1991", 2, 9, "12", "660", "Donruss", 5, "Caf\x82")}));
  }
};

// Exports cards and sets from one collection, imports both tables into another, and compares the
// files as bytes. The file column is what sends the Mixed rows back to MIXDBSBL instead of to the
// manufacturers' own files.
TEST(ImportExportTest, RoundTripGivesTheSameFilesByteForByte) {
  FullCollection from;
  CommandResult cards = from.Run({"export", "--bom"});  // as a spreadsheet opens it and saves it back
  // The mark is three bytes in front of an otherwise identical table. The import below reads the
  // table with the mark, so it also shows that the mark does not spoil the first column's name.
  EXPECT_EQ(cards.out, "\xEF\xBB\xBF" + from.Run({"export"}).out);
  CommandResult sets = from.Run({"export", "--sets"});
  ASSERT_EQ(cards.status, 0) << cards.err;
  ASSERT_EQ(sets.status, 0) << sets.err;
  // Byte A4 of the file comes out as ñ in UTF-8, year D92 as 1992, and prices with two decimals:
  // 12.5 as 12.50.
  EXPECT_NE(cards.out.find("Baseball,TOPPS,1992,1,J.,Peña,3,0.05,12.50,Near Mint,SS,Rookie,TOPSBSBL.D92\r\n"),
            std::string::npos)
      << cards.out;
  // A .DRR file has no year of its own, so the year column says RARE. The manufacturer comes from
  // the card, while the file column still names the Mixed file.
  EXPECT_NE(cards.out.find("Baseball,FLEER,RARE,0,N.,Ryan,2,3.30,4.40,Excellent,P,Record,MIXDBSBL.DRR"),
            std::string::npos);
  // A cell that would start a formula, or an apostrophe that would be read
  // as the guard, gets one apostrophe before it; a lone or plain one is kept.
  EXPECT_NE(cards.out.find("Football,FLEER,1988,6,'=1,\"'=HYPERLINK(\"\"x\"\")\",1,1.00,2.00,'+1,'-,'@SUM(A1),FLERFOOT.D88"),
            std::string::npos)
      << cards.out;
  // The name '=1 becomes ''=1, since otherwise the import would take its own apostrophe for the
  // guard. The lone apostrophe and 'Tis cannot be mistaken for guarded cells and stay as they are.
  EXPECT_NE(cards.out.find("Football,FLEER,1988,7,',''=1,1,1.00,2.00,''','Tis,'-5,FLERFOOT.D88"), std::string::npos);

  Collection to;
  to.dir.Write("cards.csv", cards.out);
  to.dir.Write("sets.csv", sets.out);
  CommandResult in = to.Run({"import", to.dir.File("cards.csv")});
  ASSERT_EQ(in.status, 0) << in.err;
  in = to.Run({"import", to.dir.File("sets.csv")});
  ASSERT_EQ(in.status, 0) << in.err;
  // Byte equality covers record order, padding and the doubled card, which a comparison of decoded
  // cards might let slip.
  for (const char* name : {"TOPSBSBL.D92", "MIXDBSBL.DRR", "FLERFOOT.D88", "TOPSBSBL.SET", "MIXDBSBL.SET"})
    EXPECT_EQ(to.dir.Read(name), from.dir.Read(name)) << name;
}

// --type takes the name in any letter case and leaves other types out. A file whose code CRLN is
// in no list is still exported, with the code standing in for the type name and the file named on
// the error stream; asking for an unknown type fails.
TEST(ImportExportTest, ExportOfOneCardTypeAndOfAnUnlistedCode) {
  FullCollection c;
  c.dir.Write("TOPSCRLN.D90", BytesOf<CardRecord>({Card("TOPPS", 1, "", "Stone", 1, 1, 1)}));
  CommandResult football = c.Run({"export", "--type", "FOOTBALL"});
  EXPECT_EQ(football.status, 0);
  EXPECT_EQ(football.out.find("Baseball"), std::string::npos);
  EXPECT_NE(football.out.find("Football,FLEER,1988,5"), std::string::npos);
  CommandResult all = c.Run({"export"});
  EXPECT_NE(all.out.find("CRLN,TOPPS,1990,1,,Stone"), std::string::npos);
  EXPECT_NE(all.err.find("TOPSCRLN.D90"), std::string::npos);
  EXPECT_EQ(c.Run({"export", "--type", "Curling"}).status, 1);
}

TEST(ImportExportTest, AFileThatCannotBeReadWholeFailsTheExport) {
  FullCollection c;
  // With records of 80 bytes, 90 bytes make one whole record and ten bytes of a second.
  c.dir.Write("TOPSBSBL.D91", std::string(90, ' '));
  CommandResult result = c.Run({"export", "-o", c.dir.File("out.csv")});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("TOPSBSBL.D91"), std::string::npos);
  // The export covers good files as well, yet no output file may remain that could pass for a
  // complete table.
  EXPECT_FALSE(c.dir.Exists("out.csv"));
}

// Each case gets a collection of its own, so one refusal cannot hide behind another. Without
// --partial a single refused row means that no file changes at all.
TEST(ImportExportTest, EachRuleRefusesItsRowAndNothingIsWritten) {
  struct Case {
    std::string row, message;
  };
  // The limits are tested just outside their range: 1949 for a first year of 1950, card number
  // 1000 for 999, quantity 100 for 99, price 100000 for 99999.99. A price also needs at most two
  // decimals, so 0.505 is refused rather than rounded. Messages are matched as substrings, so some
  // give only the beginning.
  const std::vector<Case> cases = {
      {"Curling,Topps,1992,12,K.,Griffey,2,0.50,1.50,Mint,OF,Rookie", "card type 'Curling' is not in the card-type list"},
      {"Baseball,Acme,1992,12,K.,Griffey,2,0.50,1.50,Mint,OF,Rookie", "manufacturer 'Acme' is not in the manufacturer list"},
      {"Baseball,Topps,1949,12,K.,Griffey,2,0.50,1.50,Mint,OF,Rookie", "year '1949' is not 1950 to 1992 or RARE"},
      {"Baseball,Topps,1992,1000,K.,Griffey,2,0.50,1.50,Mint,OF,Rookie", "card number '1000' is not a whole number from 0 to 999"},
      {"Baseball,Topps,1992,12,K.,Griffey,100,0.50,1.50,Mint,OF,Rookie", "quantity '100' is not a whole number from 0 to 99"},
      {"Baseball,Topps,1992,12,K.,Griffey,2,0.50,100000,Mint,OF,Rookie", "high price '100000' is not an amount from 0 to 99999.99"},
      {"Baseball,Topps,1992,12,K.,Griffey,2,-1,1.50,Mint,OF,Rookie", "low price '-1' is not an amount"},
      {"Baseball,Topps,1992,12,K.,Griffey,2,0.505,1.50,Mint,OF,Rookie", "low price '0.505' is not an amount"},
      {"Baseball,Topps,1992,12,K.,Griffey,2,\"0,50\",1.50,Mint,OF,Rookie", "low price '0,50' is not an amount"},
      {"Baseball,Topps,1992,12,K.,Griffey,2,0.50,nan,Mint,OF,Rookie", "high price 'nan' is not an amount"},
      {"Baseball,Topps,1992,12,K.,Griffey,2,inf,1.50,Mint,OF,Rookie", "low price 'inf' is not an amount"},
      {"Baseball,Topps,1992,12,K.,Griffeyyyyyyyyyyyy,2,0.50,1.50,Mint,OF,Rookie", "last name 'Griffeyyyyyyyyyyyy' is longer than 16 characters"},
      {"Baseball,Topps,1992,12,K.,Nguy\u1EC5n,2,0.50,1.50,Mint,OF,Rookie", "last name 'Nguy\u1EC5n' has a character that code page 437 lacks"},
      {"Baseball,Topps,1992,12,K.,Griffey,2,0.50,1.50,Very Near Mint,OF,Rookie", "Condition 'Very Near Mint' is longer than 10"},
      // A row cut short, as a file cut off in the middle of a row ends, or run on.
      {"Baseball,Topps,1992,12,K.,Griffey,2,0.50", "the row has 8 fields, the header 12"},
      {"Baseball,Topps,1992,12,K.,Griffey,2,0.50,1.50,Mint,OF,Rookie,extra", "the row has 13 fields, the header 12"},
      // What a refusal shows of a value: control bytes spelled out, a long one cut.
      {"Baseball,Topps,1992,12,K.,Gr\x1B]0;x\x07y,2,0.50,1.50,Mint,OF,Rookie",
       "last name 'Gr\\e]0;x\\x07y' has a character that code page 437 lacks"},
      {"Baseball,Topps,1992,12,K.," + std::string(100000, 'G') + ",2,0.50,1.50,Mint,OF,Rookie",
       "last name '" + std::string(64, 'G') + "...' (100000 bytes) is longer than 16 characters"},
  };
  for (const Case& c : cases) {
    Collection collection;
    const std::string table = collection.Table("t.csv", kHeader + c.row + "\r\n");
    // Taken after Table has written t.csv, so the table itself does not count as a change.
    auto before = collection.Contents();
    CommandResult result = collection.Run({"import", table});
    EXPECT_EQ(result.status, 1) << c.row.substr(0, 100);
    EXPECT_NE(result.err.find("line 2: " + c.message), std::string::npos) << result.err.substr(0, 300);
    // The row with a name of 100000 bytes would flood the terminal if it were repeated in full;
    // the message shows 64 bytes and the length instead.
    EXPECT_LT(result.err.size(), 500u);
    EXPECT_EQ(collection.Contents(), before) << c.row.substr(0, 100);
  }
}

// The first row may name the Mixed file of its own year. The second names another manufacturer's
// file and the third the Mixed file of another year, so both are refused. The header also shows
// that columns other than these may be left out.
TEST(ImportExportTest, TheFileColumnMustNameTheRowsOwnFileOrTheMixedOne) {
  Collection c;
  const std::string table = c.Table("t.csv", "card_type,manufacturer,year,card_number,file\r\n"
                                             "Baseball,Topps,1992,1,MIXDBSBL.D92\r\n"
                                             "Baseball,Topps,1992,2,FLERBSBL.D92\r\n"
                                             "Baseball,Topps,1992,3,MIXDBSBL.D91\r\n");
  CommandResult result = c.Run({"import", "--partial", table});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("line 3: file 'FLERBSBL.D92' is neither TOPSBSBL.D92 nor MIXDBSBL.D92"),
            std::string::npos);
  EXPECT_NE(result.err.find("line 4: file 'MIXDBSBL.D91'"), std::string::npos);
  // One record of 80 bytes: --partial writes the accepted row even though the status is 1.
  EXPECT_EQ(c.dir.Read("MIXDBSBL.D92").size(), 80u);
}

TEST(ImportExportTest, AFullOrDamagedFileRefusesRowsThatReplaceMends) {
  std::vector<CardRecord> fifty;
  // The fifty cards are named Player, so the Griffey row equals none of them and cannot be
  // skipped. It needs a 51st place.
  for (int i = 0; i < 50; ++i) fifty.push_back(Card("TOPPS", i, "", "Player", 1, 1, 1));
  struct Case {
    std::string file, message;
  };
  // The second file holds 50 cards and one stray byte. Its damage is reported, not its being full.
  const std::vector<Case> cases = {
      {BytesOf(fifty), "line 2: TOPSBSBL.D92 would hold more than 50 cards"},
      {BytesOf(fifty) + "x", "line 2: TOPSBSBL.D92 ends in a partial record"},
  };
  for (const Case& c : cases) {
    Collection collection;
    collection.dir.Write("TOPSBSBL.D92", c.file);
    const std::string table = collection.Table("t.csv", kHeader + kGoodRow);
    auto before = collection.Contents();
    CommandResult result = collection.Run({"import", table});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(collection.Contents(), before);
    // --replace does not keep the old cards, so neither their number nor the broken end stands in
    // the way. What is left is the table's one row, 80 bytes.
    EXPECT_EQ(collection.Run({"import", "--replace", table}).status, 0);
    EXPECT_EQ(collection.dir.Read("TOPSBSBL.D92").size(), 80u);
  }
  // One card below the limit the row still fits.
  Collection room;
  // Leaves 49 cards, so the new row takes the 50th place: the limit itself is allowed and only
  // going past it is refused.
  fifty.pop_back();
  room.dir.Write("TOPSBSBL.D92", BytesOf(fifty));
  CommandResult filled = room.Run({"import", room.Table("t.csv", kHeader + kGoodRow)});
  EXPECT_EQ(filled.status, 0) << filled.err;
  EXPECT_EQ(room.dir.Read("TOPSBSBL.D92").size(), 50 * 80u);
}

TEST(ImportExportTest, ADryRunLeavesTheDirectoryAsItWas) {
  FullCollection c;
  // The second row's year RARE leads to FLERBSBL.DRR, so the summary must report two files that do
  // not exist yet.
  const std::string table = c.Table("t.csv", kHeader + kGoodRow + "Baseball,Fleer,RARE,1,,Ryan,1,1,2,,,\r\n");
  auto before = c.Contents();
  CommandResult result = c.Run({"import", "--dry-run", table});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("TOPSBSBL.D92   1 added, 0 skipped, 0 refused"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("FLERBSBL.DRR   1 added"), std::string::npos);
  EXPECT_NE(result.out.find("Nothing written (--dry-run)."), std::string::npos);
  EXPECT_EQ(c.Contents(), before);
  EXPECT_FALSE(std::filesystem::exists(c.dir.File(kLockFileName)));  // not even a lock file
  // It reads while another program holds the collection.
  DirectoryLock other = DirectoryLock::Acquire(c.dir.path());
  // Without this check the next run would prove nothing, as the collection might not be locked at
  // all.
  ASSERT_EQ(other.state(), DirectoryLock::State::kHeld);
  EXPECT_EQ(c.Run({"import", "--dry-run", table}).status, 0);
  EXPECT_EQ(c.Contents(), before);
}

// A file's copy is written while the rows after it are still read; a row
// refused further on, a file read-only or a file whose rows come back later
// must still end as if every copy were written at the end.
TEST(ImportExportTest, RowsOfAFileThatComeBackLaterOrARefusalAfterThem) {
  // Rows for TOPSBSBL.D92 stand first and third with a Fleer row between them, so that file has to
  // be taken up again after another file's rows were read. The Donruss row comes after the return.
  const std::string rows = kHeader + kGoodRow + "Baseball,Fleer,1991,5,N.,Ryan,1,1,2,,,\r\n" +
                           "Baseball,Topps,1992,13,K.,Griffey,1,1,2,,,\r\n" +
                           "Baseball,Donruss,1990,1,A.,Bell,1,1,2,,,\r\n";
  Collection c;
  auto before = c.Contents();
  // The added row has 3 fields instead of 12 and is the last one, so it is met when the copies of
  // earlier files may already exist.
  CommandResult refused = c.Run({"import", c.Table("t.csv", rows + "Baseball,Topps,1992\r\n")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.out.find("Nothing written: 1 row refused"), std::string::npos) << refused.out;
  // The snapshot was taken before the table was there, so the table's bytes are put in by hand.
  // Anything else that differs was left by the import.
  before["t.csv"] = c.dir.Read("t.csv");
  EXPECT_EQ(c.Contents(), before);

  // An empty file counts as one without cards. It is made read-only so that the second of the
  // table's files fails, and the rows for the other files must then stay unwritten too.
  c.dir.Write("FLERBSBL.D91", "");
  std::filesystem::permissions(c.dir.File("FLERBSBL.D91"), std::filesystem::perms::owner_read);
  before = c.Contents();
  CommandResult readOnly = c.Run({"import", c.Table("t.csv", rows)});
  EXPECT_EQ(readOnly.status, 1);
  EXPECT_NE(readOnly.err.find("cannot write FLERBSBL.D91 (read-only)"), std::string::npos) << readOnly.err;
  before["t.csv"] = c.dir.Read("t.csv");
  EXPECT_EQ(c.Contents(), before);

  std::filesystem::permissions(c.dir.File("FLERBSBL.D91"), std::filesystem::perms::owner_all);
  CommandResult partial = c.Run({"import", "--partial", c.Table("t.csv", rows + "Baseball,Topps,1992\r\n")});
  EXPECT_EQ(partial.status, 1) << partial.err;
  // The short row still has its type, manufacturer and year, so its refusal is counted under
  // TOPSBSBL.D92. The two added rows are the ones on either side of the Fleer row.
  EXPECT_NE(partial.out.find("TOPSBSBL.D92   2 added, 0 skipped, 1 refused"), std::string::npos) << partial.out;
  EXPECT_EQ(c.dir.Read("TOPSBSBL.D92").size(), 2 * 80u);
  EXPECT_EQ(c.dir.Read("FLERBSBL.D91").size(), 80u);
  // Copies are written under temporary names first; after two failed imports and one that wrote
  // files, none of them may remain.
  for (const auto& [name, bytes] : c.Contents()) EXPECT_FALSE(IsTemporaryName(name)) << name;
}

TEST(ImportExportTest, RowsAreAddedAndARowEqualToACardThereIsSkipped) {
  Collection c;
  const std::string table = c.Table("t.csv", kHeader + kGoodRow);
  ASSERT_EQ(c.Run({"import", table}).status, 0);
  // The table says Topps and the stored card TOPPS, yet the row is skipped. Rows are therefore
  // compared as they would be stored, not as they are typed.
  CommandResult again = c.Run({"import", table});
  EXPECT_EQ(again.status, 0);
  EXPECT_NE(again.out.find("0 added, 1 skipped"), std::string::npos) << again.out;
  std::string file = c.dir.Read("TOPSBSBL.D92");
  ASSERT_EQ(file.size(), 80u);
  EXPECT_EQ(file.substr(0, 12), "TOPPS       ");  // a manufacturer's own file holds capitals
}

TEST(ImportExportTest, AnExportReadBackIntoItsOwnFullFilesSkipsEveryRow) {
  Collection c;
  // A full file whose prices were not typed (0.05 * 3 and 0.1 * 3 are not
  // the doubles nearest 0.15 and 0.30): its rows show them to the cent.
  std::vector<CardRecord> cards;
  // The product 0.1 * 3 is 0.30000000000000004, which the export shows as 0.30. If the import
  // compared exact doubles, all fifty rows would look new and the full file would refuse them.
  for (int i = 0; i < 50; ++i) cards.push_back(Card("TOPPS", i, "K.", "Griffey", 1, 0.05 * 3, 0.1 * 3));
  c.dir.Write("TOPSBSBL.D92", BytesOf<CardRecord>(cards));
  CommandResult exported = c.Run({"export"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  const std::string table = c.Table("t.csv", exported.out);
  // Read back plainly, and as an update: no card changes.
  const struct {
    std::vector<std::string> args;
    const char* tally;
  } runs[] = {{{"import", table}, "TOPSBSBL.D92   0 added, 50 skipped, 0 refused"},
              {{"import", "--update", table}, "TOPSBSBL.D92   0 added, 0 changed, 0 removed, 50 unchanged, 0 refused"}};
  // Both runs must leave the bytes alone: an update that wrote 0.30 over the stored price would
  // change the file although the cent amount is the same.
  for (const auto& run : runs) {
    CommandResult again = c.Run(run.args);
    EXPECT_EQ(again.status, 0) << again.err.substr(0, 300);
    EXPECT_EQ(again.err, "");
    EXPECT_NE(again.out.find(run.tally), std::string::npos) << again.out;
    EXPECT_EQ(c.dir.Read("TOPSBSBL.D92"), BytesOf<CardRecord>(cards));
  }
}

TEST(ImportExportTest, ATableFromStandardInput) {
  Collection c;
  std::istringstream in(kHeader + kGoodRow);
  std::ostringstream out, err;
  // The table name - makes ImportTable read from the stream passed last instead of opening a file.
  // CommandIo takes the collection's directory, then the output and the error stream.
  EXPECT_EQ(interchange::ImportTable({.table = "-"}, interchange::CommandIo{c.dir.path(), out, err}, &in), 0)
      << err.str();
  EXPECT_EQ(c.dir.Read("TOPSBSBL.D92").size(), 80u);
}

// Only files that the table's rows lead to are replaced. TOPSBSBL.D92 loses its four cards for the
// one row, while the rare-cards file, which no row names, keeps its bytes.
TEST(ImportExportTest, ReplaceGivesEachNamedFileExactlyTheTablesRows) {
  FullCollection c;
  std::string untouched = c.dir.Read("MIXDBSBL.DRR");
  const std::string table = c.Table("t.csv", kHeader + kGoodRow);
  CommandResult result = c.Run({"import", "--replace", table});
  EXPECT_EQ(result.status, 0) << result.err;
  std::string file = c.dir.Read("TOPSBSBL.D92");
  ASSERT_EQ(file.size(), 80u);  // four cards before
  EXPECT_EQ(CardRecord::Decode(reinterpret_cast<const uint8_t*>(file.data())),
            Card("TOPPS", 12, "K.", "Griffey", 2, 0.5, 1.5, {"Mint", "OF", "Rookie"}));
  EXPECT_EQ(c.dir.Read("MIXDBSBL.DRR"), untouched);
}

TEST(ImportExportTest, UpdateChangesTheCardsOfTheRowsInPlaceAndAddsTheRest) {
  FullCollection c;
  std::string exported = c.Run({"export", "--type", "Baseball"}).out;
  // Works on a copy and replaces the first match only. A text that is not found fails the test, as
  // otherwise an unedited table would be imported unnoticed.
  auto replaced = [&](std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  // Peña's quantity and price edited, in another letter case; a new card.
  std::string edited = replaced(exported, "1,J.,Peña,3,0.05,12.50,Near Mint", "1,j.,PEÑA,5,0.05,14.00,Mint");
  // Has a thirteenth field because the exported header ends in a file column, unlike kHeader.
  edited += "Baseball,Topps,1992,12,K.,Griffey,2,0.50,1.50,Mint,OF,Rookie,TOPSBSBL.D92\r\n";
  const std::string table = c.Table("t.csv", edited);
  auto before = c.Contents();
  CommandResult dry = c.Run({"import", "--update", "--dry-run", table});
  EXPECT_EQ(dry.status, 0) << dry.err;
  // Of the four cards there, Peña's is changed and three are unchanged: number 999 and both copies
  // of number 7. The Griffey row is the one added.
  EXPECT_NE(dry.out.find("TOPSBSBL.D92   1 added, 1 changed, 0 removed, 3 unchanged, 0 refused"), std::string::npos)
      << dry.out;
  EXPECT_NE(dry.out.find("MIXDBSBL.DRR   0 added, 0 changed, 0 removed, 2 unchanged"), std::string::npos);
  EXPECT_EQ(c.Contents(), before);

  ASSERT_EQ(c.Run({"import", "--update", table}).status, 0);
  auto cards = interchange::DecodeCards(c.dir.Read("TOPSBSBL.D92"));
  ASSERT_EQ(cards.size(), 5u);  // both copies of the same card stay
  // The row said j. and PEÑA, but the card keeps its own spelling: names find the card in any
  // letter case and are not rewritten. Quantity, price and condition come from the row, and the
  // card stays first.
  EXPECT_EQ(cards[0], Card("TOPPS", 1, "J.", "Pe\xA4" "a", 5, 0.05, 14, {"Mint", "SS", "Rookie"}));
  EXPECT_EQ(cards[4].lastName.substr(0, 7), "Griffey");
  // A second update with the same table finds nothing left to do, so the added card is matched now
  // rather than added again.
  EXPECT_NE(c.Run({"import", "--update", table}).out.find("0 added, 0 changed, 0 removed, 5 unchanged"),
            std::string::npos);

  // A price list without the other columns changes only the prices.
  const std::string prices = c.Table("p.csv", "card_type,manufacturer,year,card_number,first_initial,last_name,"
                                              "high_price\r\nBaseball,Topps,1992,12,K.,Griffey,3.00\r\n");
  ASSERT_EQ(c.Run({"import", "--update", prices}).status, 0);
  EXPECT_EQ(interchange::DecodeCards(c.dir.Read("TOPSBSBL.D92"))[4],
            Card("TOPPS", 12, "K.", "Griffey", 2, 0.5, 3, {"Mint", "OF", "Rookie"}));
  // The two options say different things about cards that no row names, so together they are wrong
  // usage, status 2, not a refused import.
  EXPECT_EQ(c.Run({"import", "--update", "--replace", prices}).status, 2);
}

// The Griffey row and the name with a semicolon match no card, giving 2 added. O'Neil, Jr. has a
// new quantity and price, 1 changed; Peña's row equals its card, 1 unchanged; both copies of
// number 7 have no row, 2 removed.
TEST(ImportExportTest, ReplaceSaysPerFileWhatIsAddedChangedAndRemoved) {
  FullCollection c;
  const std::string table =
      c.Table("t.csv", kHeader + kGoodRow + "Baseball,Topps,1992,1,J.,Peña,3,0.05,12.50,Near Mint,SS,Rookie\r\n" +
                           "Baseball,Topps,1992,999,,O'Neil; Jr.,0,0,1.00,Good,P,Error\r\n" +
                           "Baseball,Topps,1992,999,,\"O'Neil, Jr.\",1,0,1.00,Good,P,Error\r\n");
  CommandResult dry = c.Run({"import", "--replace", "--dry-run", table});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_NE(dry.out.find("TOPSBSBL.D92   2 added, 1 changed, 2 removed, 1 unchanged, 0 refused"), std::string::npos)
      << dry.out;
}

TEST(ImportExportTest, SpreadsheetTextWithByteOrderMarkQuotesAndLineBreaks) {
  Collection c;
  const std::string table = c.Table("t.csv",
                                    "\xEF\xBB\xBF" "Last Name,CARD NUMBER,Year,Manufacturer,Card_Type,FIELD1\n"
                                    "\"O'Neil, Jr.\",1,1992,topps,BASEBALL,Mint\n"
                                    "\"Two\nLines\",2,1992,Topps,Baseball,\n"
                                    "\"Say \"\"Hey\"\"\",3,1992,Topps,Baseball,\n");
  CommandResult result = c.Run({"import", "--partial", table});
  EXPECT_EQ(result.status, 1);
  // The line break is shown, never written to the terminal as it is.
  EXPECT_NE(result.err.find("line 3: last name 'Two\\nLines' has a character that code page 437 lacks"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(result.err.find("line 5"), std::string::npos);
  std::string file = c.dir.Read("TOPSBSBL.D92");
  // Two records, from the first and third rows. In a record the last name takes 16 bytes from
  // offset 16 and the first user field 10 bytes from offset 50, both padded with blanks; the
  // second record starts at 80.
  ASSERT_EQ(file.size(), 160u);
  EXPECT_EQ(file.substr(16, 16), "O'Neil, Jr.     ");
  EXPECT_EQ(file.substr(50, 10), "Mint      ");
  EXPECT_EQ(file.substr(80 + 16, 16), "Say \"Hey\"       ");
}

// A comma counts as a separator when three digits follow, as in 1,234.50 and 12,345, whereas 0,50
// is refused as an amount. A blank between the sign and the number is accepted.
TEST(ImportExportTest, PricesWithACurrencySignAndThousandsSeparatorsAreTaken) {
  Collection c;
  const std::string table = c.Table("t.csv", kHeader + "Baseball,Topps,1992,12,K.,Griffey,2,$0.50,\"$1,234.50\",Mint,OF,\r\n" +
                                                 "Baseball,Topps,1992,13,K.,Griffey,2,\"\u20AC 4\",\"12,345\",Mint,OF,\r\n");
  CommandResult result = c.Run({"import", table});
  EXPECT_EQ(result.status, 0) << result.err;
  auto cards = interchange::DecodeCards(c.dir.Read("TOPSBSBL.D92"));
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].lowValue, 0.5);
  EXPECT_EQ(cards[0].highValue, 1234.5);
  EXPECT_EQ(cards[1].lowValue, 4);
  EXPECT_EQ(cards[1].highValue, 12345);
}

TEST(ImportExportTest, ASecondProgramInTheDirectoryIsRefused) {
  Collection c;
  const std::string table = c.Table("t.csv", kHeader + kGoodRow);
  // Stays in scope while the import runs, so the directory is held throughout. The import must
  // give the lock's own message and write nothing.
  DirectoryLock held = DirectoryLock::Acquire(c.dir.path());
  ASSERT_EQ(held.state(), DirectoryLock::State::kHeld);
  CommandResult result = c.Run({"import", table});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find(held.Message()), std::string::npos) << result.err;
  EXPECT_FALSE(c.dir.Exists("TOPSBSBL.D92"));
}

TEST(CommandLineTest, WrongUsageIsStatusTwoAndHelpIsZero) {
  Collection c;
  EXPECT_EQ(c.Run({"import"}).status, 2);
  EXPECT_EQ(c.Run({"export", "--frob"}).status, 2);
  // The number 1 is turned down as wrong usage, status 2, unlike a number whose file is there
  // already, which gives status 1.
  EXPECT_EQ(c.Run({"new-set", "1"}).status, 2);
  CommandResult help = c.Run({"import", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--dry-run"), std::string::npos);
}

TEST(CommandLineTest, AnArgumentThatIsNoOptionCommandOrSwitchIsRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string message;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {{"--hlep"}, "stackwise: unknown option '--hlep'\nTry 'stackwise --help' for more information.\n"},
      {{"/S", "-z"}, "stackwise: unknown option '-z'\n"},
      {{"frobnicate"}, "stackwise: unknown command 'frobnicate'\n"},
      {{"/S", "/VIEW=less", "/2"}, ""},
      {{"--init"}, ""},
  };
  for (const Case& c : cases) {
    // The program name goes first, as in a real argv. The pointers below point into these strings,
    // so the vector must not grow or change once they are taken.
    std::vector<std::string> args = {"stackwise"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    std::ostringstream err;
    bool accepted = interchange::CheckProgramArguments(static_cast<int>(argv.size()), argv.data(), err);
    EXPECT_EQ(accepted, c.message.empty()) << args.back();
    // Compares only as much as the case spells out, so a message may be given in full, with its
    // hint line, or just by its beginning.
    EXPECT_EQ(err.str().substr(0, c.message.size()), c.message);
  }
}

TEST(NewSetTest, CopiesSetOneAndNeverOverwrites) {
  Collection c;
  CommandResult made = c.Run({"new-set", "3"});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(c.dir.Read("USERDEF3.DAT"), c.dir.Read("USERDEF1.DAT"));
  std::string memos = c.dir.Read("USERDEFS.MEM");
  size_t third = 0;
  // Steps past two line ends to reach the start of the third line, the one that belongs to set 3.
  // A line is 40 characters and its line end, 42 bytes in all.
  for (int line = 0; line < 2; ++line) third = memos.find("\r\n", third) + 2;
  EXPECT_EQ(memos.substr(third, 42), FixedText("Copy of USERDEF1.DAT", 40) + "\r\n");

  // Bytes unlike set one's, so that a second copy made over the file would show.
  c.dir.Write("USERDEF3.DAT", "changed");
  CommandResult again = c.Run({"new-set", "3"});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("USERDEF3.DAT is there already"), std::string::npos);
  EXPECT_EQ(c.dir.Read("USERDEF3.DAT"), "changed");
  EXPECT_EQ(c.Run({"new-set", "4", "--from", "7"}).status, 1);  // no USERDEF7.DAT
}

}  // namespace
}  // namespace sw::test

namespace sw::test {
namespace {

// A table read in parts as small as can be (a part a row, parts cut inside
// quoted line breaks moved on to where a row starts) imports as the same
// table read whole: the same refusals by line and in the table's order, the
// same summary, status and files.
TEST(ImportExportTest, ATableReadInPartsImportsAsTheWholeTable) {
  const std::string good = "Baseball,Topps,1992,1,K.,Griffey,2,0.50,1.50,Mint,OF,Rookie\r\n";
  std::string full;  // 53 cards of one file: the last three have no room
  // A file holds 50 cards, so numbers 51 to 53 are refused, and in parts of one row that limit
  // must still be counted across all parts.
  for (int n = 1; n <= 53; ++n)
    full += "Baseball,Donruss,1991," + std::to_string(n) + ",A.,Name,1,1,2,Mint,OF,Rookie\r\n";
  struct Case {
    std::string what, rows;
    std::vector<std::string> options;
  };
  const std::vector<Case> cases = {
      {"refusals among good rows",
       good + "Curling,Topps,1992,12,K.,Griffey,2,0.50,1.50,Mint,OF,Rookie\r\n" + good +
           "Baseball,Topps,1992,1000,K.,Griffey,2,0.50,1.50,Mint,OF,Rookie\n\n" +
           "Baseball,Topps,1992,12,K.,Griffey,2,0.50\r\n" + good,
       {"--partial"}},
      {"quoted line breaks and quotes",
       "Baseball,Topps,1992,2,K.,\"Two\r\nLines\",2,0.50,1.50,Mint,OF,Rookie\r\n" + good +
           "Baseball,Topps,1992,3,K.,\"O\"\"Neil\n\n\",2,0.50,1.50,Mint,OF,Rookie\r\n" +
           "Baseball,Topps,1992,4,K.,\"Say \"\"Hey\"\"\",2,0.50,1.50,\"Mint\",OF,Rookie\r\n",
       {"--partial"}},
      {"a file with no room for more", full + good + full, {}},
      {"the same with --partial", full + good, {"--partial"}},
      {"rows of a file that come back later", good + full + good, {"--partial", "--update"}},
      {"a dry run", good + full, {"--dry-run"}},
      {"a quote inside a field", good + good + "Baseball,Top\"ps,1992,5,K.,X,1,1,2,Mint,OF,Rookie\r\n" + good, {}},
      {"a quoted field never closed", good + "Baseball,Topps,1992,6,K.,\"X\r\n" + good + good, {"--partial"}},
      {"no line end at the end", good + good.substr(0, good.size() - 2), {}},
      {"a quoted field longer than a part and the reading past it",
       good + "Baseball,Topps,1992,7,K.,\"" + std::string(9000, 'x') + "\r\n" + std::string(9000, 'y') +
           "\",2,0.50,1.50,Mint,OF,Rookie\r\n" + good,
       {"--partial"}},
  };
  for (const Case& c : cases) {
    std::vector<CommandResult> results;
    std::vector<std::map<std::string, std::string>> contents;
    // The run with 0 comes first and is the measure for the other two. With 1 or 70 bytes many
    // cuts fall inside a row, since a row like the good one is about 60 bytes long.
    for (size_t partBytes : {size_t{0}, size_t{1}, size_t{70}}) {
      Collection collection;
      interchange::ImportOptions options;
      options.table = collection.Table("t.csv", kHeader + c.rows);
      options.partBytes = partBytes;
      // Only these three options are understood here; a case that uses another one needs a line of
      // its own below.
      for (const std::string& option : c.options) {
        if (option == "--partial") options.partial = true;
        if (option == "--update") options.update = true;
        if (option == "--dry-run") options.dryRun = true;
      }
      std::ostringstream out, err;
      CommandResult result;
      result.status = interchange::ImportTable(options, interchange::CommandIo{collection.dir.path(), out, err});
      result.out = out.str();
      result.err = err.str();
      // Each run has its own directory, so the full path in the messages would differ between
      // runs. The loop ends because the short name put in does not contain the path.
      for (size_t at; (at = result.err.find(options.table)) != std::string::npos;)
        result.err.replace(at, options.table.size(), "t.csv");
      results.push_back(result);
      auto files = collection.Contents();
      files.erase("SWVALUE.CSV");  // its lines carry the time
      contents.push_back(files);
    }
    for (size_t i = 1; i < results.size(); ++i) {
      EXPECT_EQ(results[i].status, results[0].status) << c.what;
      EXPECT_EQ(results[i].out, results[0].out) << c.what;
      EXPECT_EQ(results[i].err, results[0].err) << c.what;
      EXPECT_EQ(contents[i], contents[0]) << c.what;
    }
  }
}

// A long collection is exported in runs of files side by side: the table
// and what is said of each file, in the files' order, are those of the
// files read one after another (as they are with a fault hook set).
TEST(ImportExportTest, ALongCollectionExportsAsItsFilesReadInTurn) {
  // Four makers times 78 years, 1950 to 2027, make 312 files. The year's two digits keep their
  // zero by adding 100 and dropping the first digit: 2005 gives 105, then 05.
  Collection collection;
  for (const char* maker : {"DONR", "FLER", "SCOR", "TOPS"})
    for (int year = 1950; year < 2028; ++year)
      collection.dir.Write(std::string(maker) + "BSBL.D" + std::to_string(year % 100 + 100).substr(1),
                           FileOf({Card(1, "First"), Card(2, "Second", 3, 4.5, 2.25)}));
  // A card-type code not in the list, in files read by different runs, a
  // price that is not a number late in the collection, and the years past
  // the classic limits left out.
  collection.dir.Write("DONRXXXX.D60", FileOf({Card(3)}));
  collection.dir.Write("TOPSXXXX.D61", FileOf({Card(4)}));
  // Writes over the file the loop made for that year, so the number of files stays the same.
  collection.dir.Write("TOPSBSBL.D91", FileOf({Card(5, "Nan", 1, std::nan(""))}));
  const CommandResult sideBySide = collection.Run({"export"});
  // The hook reports no fault; that it is set is enough to make the export read the files one
  // after another, which gives the result to compare with.
  SetFileFaultHook([](const std::string&, const std::string&) { return 0; });
  const CommandResult inTurn = collection.Run({"export"});
  SetFileFaultHook({});
  EXPECT_EQ(sideBySide.status, inTurn.status);
  EXPECT_EQ(sideBySide.out, inTurn.out);
  EXPECT_EQ(sideBySide.err, inTurn.err);
  EXPECT_NE(inTurn.err.find("card-type code XXXX"), std::string::npos) << inTurn.err;
  EXPECT_NE(inTurn.err.find("TOPSBSBL.D91: record 1: a price that is not a number"), std::string::npos) << inTurn.err;
  EXPECT_NE(inTurn.err.find("DONRBSBL.D00: holds cards of 2000"), std::string::npos) << inTurn.err;
  // Guards against two runs that agree only because both wrote next to nothing: 312 files of two
  // cards at 25 bytes a row make 15600 bytes.
  EXPECT_GT(inTurn.out.size(), 312u * 2 * 25);
}

// A table that stops being readable part of the way through imports
// nothing and says why, however many of its rows were read before.
TEST(ImportExportTest, ATableThatCannotBeReadToItsEndImportsNothing) {
  // Fifty rows for each year from 1950 to 1957, so eight files are filled exactly and no row is
  // refused. The read failure is then the only thing that can stop the import.
  std::string rows;
  for (int n = 0; n < 400; ++n)
    rows += "Baseball,Donruss," + std::to_string(1950 + n / 50) + "," + std::to_string(n % 50 + 1) +
            ",A.,Name,1,1,2,Mint,OF,Rookie\r\n";
  Collection collection;
  const auto before = collection.Contents();
  interchange::ImportOptions options;
  options.table = collection.Table("t.csv", kHeader + rows);
  options.partBytes = 70;
  int reads = 0;
  // The counter moves only for reads of t.csv, because the conditions before it are checked first.
  // Just the fifth read fails, when parts of 70 bytes have already yielded rows.
  SetFileFaultHook([&](const std::string& operation, const std::string& name) {
    return operation == "read" && name == "t.csv" && ++reads == 5 ? EIO : 0;
  });
  std::ostringstream out, err;
  const int status = interchange::ImportTable(options, interchange::CommandIo{collection.dir.path(), out, err});
  // The hook refers to the local counter and acts on file access beyond this test, so it is
  // cleared before anything else is checked.
  SetFileFaultHook({});
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out.str(), "");
  // The whole error text is compared: one line with the cause, and nothing about rows. The empty
  // output above means that no summary is given either.
  EXPECT_EQ(err.str(), "stackwise import: " + options.table + ": cannot be read (disk media error)\n");
  // The snapshot is older than the table, and the import may leave its lock file behind; both are
  // taken out before comparing.
  auto after = collection.Contents();
  after.erase("SWLOCK.LCK");
  after.erase("t.csv");
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace sw::test
