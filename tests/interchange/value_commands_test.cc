// reprice, wants, trades, the value history the commands keep, and the
// commands under classic and modern limits.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <algorithm>

#include <nlohmann/json.hpp>

#include "interchange/collection.h"
#include "interchange/history_record.h"
#include "data/naming.h"
#include "data/record_file.h"
#include "data/value_history.h"
#include "interchange_fixture.h"

namespace sw::test {
namespace {

// A manufacturer's year file, a Mixed rare-cards file holding a Topps and
// a Fleer card of one number, and a set file.
struct PricedCollection : Collection {
  PricedCollection() {
    // The high prices times the quantities give 2 x 2 + 4 + 6 = 14.00, the starting value that the
    // reprice report quotes for this file.
    dir.Write("TOPSBSBL.D92", BytesOf<CardRecord>({Card("TOPPS", 1, "K.", "Griffey", 2, 1, 2),
                                                   Card("TOPPS", 2, "N.", "Ryan", 1, 3, 4),
                                                   Card("TOPPS", 3, "J.", "Smith", 1, 5, 6)}));
    // Both cards carry number 7, so only the manufacturer stored in the record can tell them
    // apart.
    dir.Write("MIXDBSBL.DRR", BytesOf<CardRecord>({Card("Topps", 7, "B.", "Ruth", 1, 100, 200),
                                                   Card("Fleer", 7, "T.", "Cobb", 1, 50, 60)}));
    // MakeSet takes the quantity and high price after the year, and the low price after the
    // manufacturer: one copy, high 30, low 20.
    dir.Write("TOPSBSBL.SET", BytesOf<SetRecord>({MakeSet("1989", 1, 30, "1", "792", "TOPPS", 20)}));
  }
};

const std::string kPriceHeader = "card_type,manufacturer,year,card_number,low_price,high_price,first_initial,last_name\r\n";

// The rows that match: a price change, a price already there, the Mixed
// Topps card by its own manufacturer, a name conflict and a row for no card.
const std::string kPrices = kPriceHeader +
                            "Baseball,Topps,1992,1,1.50,2.50,k.,GRIFFEY\r\n"
                            "Baseball,Topps,1992,2,3.00,4.00,,\r\n"
                            "Baseball,Topps,RARE,7,150,250,,\r\n"
                            "Baseball,Topps,1992,3,9,9,J.,Jones\r\n"
                            "Baseball,Topps,1991,5,1,1,,\r\n";

// One table covers each outcome of a row: changed, already right, in conflict and without a card.
// A row that leaves out the name is matched on type, manufacturer, year and number alone, and a
// name that is given is compared without regard to letter case.
TEST(RepriceTest, MatchesByTypeOwnMakerYearAndNumberAndReportsPerFile) {
  PricedCollection collection;
  const std::string prices = collection.Table("p.csv", kPrices);
  const std::string unmatched = collection.dir.File("un.csv");
  CommandResult result = collection.Run({"reprice", prices, "--unmatched", unmatched});
  EXPECT_EQ(result.status, 1) << result.err;  // the conflict
  // The Ruth card goes from 200 to 250 while Cobb stays at 60, so the file moves from 260 to 310.
  EXPECT_NE(result.out.find("MIXDBSBL.DRR   1 matched, 1 changed, value 260.00 -> 310.00"), std::string::npos)
      << result.out;
  // Cards 1 and 2 match but only card 1 gets a new price: 2 x 2.50 + 4 + 6 = 15.00. The row in
  // conflict does not count as matched.
  EXPECT_NE(result.out.find("TOPSBSBL.D92   2 matched, 1 changed, value 14.00 -> 15.00"), std::string::npos);
  // The two records without a price are Smith, whose row was in conflict, and Cobb, whom no row
  // names.
  EXPECT_NE(result.out.find("1 row matched no card; 2 records in the files above priced by no row"),
            std::string::npos);
  EXPECT_NE(result.err.find("line 5: TOPSBSBL.D92 record 3: the list names 'J. Jones', the card is 'J. Smith'; not applied"),
            std::string::npos)
      << result.err;
  // Only the row without a card goes to this file, under the same header and unaltered, so it can
  // serve as a price table again. The conflict is reported on the error stream instead.
  EXPECT_EQ(collection.dir.Read("un.csv"), kPriceHeader + "Baseball,Topps,1991,5,1,1,,\r\n");
  auto cards = interchange::DecodeCards(collection.dir.Read("TOPSBSBL.D92"));
  EXPECT_EQ(cards[0].highValue, 2.5);
  EXPECT_EQ(cards[2].highValue, 6);  // the conflict left alone
  auto rare = interchange::DecodeCards(collection.dir.Read("MIXDBSBL.DRR"));
  EXPECT_EQ(rare[0].highValue, 250);
  EXPECT_EQ(rare[1].highValue, 60);  // Fleer's card of the same number
  // A reprice touches prices and leaves the number of copies alone.
  EXPECT_EQ(rare[0].quantity, 1);
}

// A row's name must be the card's whole name where the row gives one: an
// initial that differs is a conflict as a last name that differs is.
TEST(RepriceTest, ARowMatchesTheCardsWholeNameInAnyCaseAndBlanks) {
  struct Case {
    std::string initial, last;
    bool applied;
  };
  const std::vector<Case> cases = {
      {"K.", "Griffey", true},   {" k. ", "  gRIFFEY ", true}, {"", "Griffey", true},  {"", " griffey", true},
      {"K.", "", true},          {"J.", "Griffey", false},     {" j.", "GRIFFEY", false}, {"K.", "Griffin", false},
      {"", "Griffeys", false},      {"K.", "Griffey" + std::string(300, 'y'), false},
  };
  for (const Case& c : cases) {
    PricedCollection collection;
    const std::string prices =
        collection.Table("p.csv", kPriceHeader + "Baseball,Topps,1992,1,7,8," + c.initial + "," + c.last + "\r\n");
    CommandResult result = collection.Run({"reprice", prices});
    const std::string row = "'" + c.initial + "' '" + c.last + "'";
    auto cards = interchange::DecodeCards(collection.dir.Read("TOPSBSBL.D92"));
    EXPECT_EQ(cards[0].highValue, c.applied ? 8 : 2) << row;
    EXPECT_EQ(result.status, c.applied ? 0 : 1) << row << result.err;
    // The name as the row gives it, even past a long part before it.
    const std::string shown = Trim(Trim(c.initial) + " " + Trim(c.last)).substr(0, 10);
    if (!c.applied) {
      EXPECT_NE(result.err.find("line 2: TOPSBSBL.D92 record 1: the list names '" + shown), std::string::npos)
          << row << result.err;
      EXPECT_NE(result.err.find("the card is 'K. Griffey'; not applied"), std::string::npos) << result.err;
    }
  }
}

TEST(RepriceTest, ADryRunOrARefusedRowLeavesEveryFileAsItWas) {
  struct Case {
    std::vector<std::string> extra;
    std::string table, message;
  };
  const std::vector<Case> cases = {
      {{"--dry-run"}, kPrices, ""},
      {{}, kPriceHeader + "Baseball,Topps,1992,1,1,2,,\r\nBaseball,Topps,1992,1,1,3,,\r\n", "line 3: gives other prices than line 2"},
      {{}, kPriceHeader + "Baseball,Topps,1992,1,1,x,,\r\nBaseball,Topps,1992,2,1,1,,\r\n", "line 2: high price 'x' is not an amount"},
      {{}, kPriceHeader + "Baseball,Topps,1992,2,1,1,,\r\nBaseball,Topps,1992,1,NaN,2,,\r\n", "line 3: low price 'NaN' is not an amount"},
      {{}, kPriceHeader + "Baseball,Topps,1992,1,1,-inf,,\r\n", "line 2: high price '-inf' is not an amount"},
      {{}, kPriceHeader + "Curling,Topps,1992,1,1,2,,\r\n", "line 2: card type 'Curling' is not in the card-type list"},
      {{}, kPriceHeader + "Baseball,Acme,1992,1,1,2,,\r\n", "line 2: manufacturer 'Acme' is not in the manufacturer list"},
      {{}, kPriceHeader + "Baseball,Topps,2005,1,1,2,,\r\n", "line 2: year '2005' is not 1950 to 1992 or RARE"},
      {{}, kPriceHeader + "Baseball,Topps,1992,1,1,2,,\r\nBaseball,Topps,1992,2,1,\"4,50\",,\r\n",
       "line 3: high price '4,50' is not an amount"},  // a decimal comma
  };
  for (const Case& c : cases) {
    PricedCollection collection;
    const std::string prices = collection.Table("p.csv", c.table);
    auto before = collection.Contents();
    std::vector<std::string> args{"reprice", prices};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    CommandResult result = collection.Run(args);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_NE(result.out.find("Nothing written"), std::string::npos) << result.out;
    EXPECT_EQ(collection.Contents(), before) << c.table;
  }
  {
    // A dry run writes no list of the unmatched rows, takes no lock and
    // reads while another program holds the collection.
    PricedCollection collection;
    const std::string prices = collection.Table("p.csv", kPrices);
    auto before = collection.Contents();
    CommandResult alone = collection.Run({"reprice", prices, "--dry-run", "--unmatched", collection.dir.File("un.csv")});
    EXPECT_NE(alone.out.find("1 row matched no card"), std::string::npos) << alone.out;
    EXPECT_EQ(collection.Contents(), before);
    EXPECT_FALSE(std::filesystem::exists(collection.dir.File(kLockFileName)));
    DirectoryLock other = DirectoryLock::Acquire(collection.dir.path());
    ASSERT_EQ(other.state(), DirectoryLock::State::kHeld);
    CommandResult locked = collection.Run({"reprice", prices, "--dry-run"});
    EXPECT_NE(locked.out.find("Nothing written (--dry-run)."), std::string::npos) << locked.err;
    EXPECT_EQ(collection.Contents(), before);
  }
  // --partial applies the good row beside the refused one.
  PricedCollection collection;
  const std::string prices =
      collection.Table("p.csv", kPriceHeader + "Baseball,Topps,1992,1,1,x,,\r\nBaseball,Topps,1992,2,7,8,,\r\n");
  EXPECT_EQ(collection.Run({"reprice", prices, "--partial"}).status, 1);
  EXPECT_EQ(interchange::DecodeCards(collection.dir.Read("TOPSBSBL.D92"))[1].highValue, 8);
}

TEST(RepriceTest, PricesWithACurrencySignAndThousandsSeparatorsAsSpreadsheetsWriteThem) {
  PricedCollection collection;
  const std::string prices = collection.Table(
      "p.csv", kPriceHeader + "Baseball,Topps,1992,1,$4.00,\"$1,234.50\",,\r\n"
                              "Baseball,Topps,RARE,7,\" $ 150 \",\"12,345.00\",,\r\n");
  CommandResult result = collection.Run({"reprice", prices});
  EXPECT_EQ(result.status, 0) << result.err;
  auto cards = interchange::DecodeCards(collection.dir.Read("TOPSBSBL.D92"));
  EXPECT_EQ(cards[0].lowValue, 4);
  EXPECT_EQ(cards[0].highValue, 1234.5);
  auto rare = interchange::DecodeCards(collection.dir.Read("MIXDBSBL.DRR"));
  EXPECT_EQ(rare[0].lowValue, 150);
  EXPECT_EQ(rare[0].highValue, 12345);
}

// Type, manufacturer, year, first number and last number must all agree. The second row differs
// from the stored set only in its last number, 791 against 792, and so matches nothing.
TEST(RepriceTest, SetsMatchOnAllFiveColumns) {
  PricedCollection collection;
  const std::string prices =
      collection.Table("s.csv",
                       "card_type,manufacturer,year,first_number,last_number,low_price,high_price\r\n"
                       "Baseball,Topps,1989,1,792,25,40\r\n"
                       "Baseball,Topps,1989,1,791,1,1\r\n");
  CommandResult result = collection.Run({"reprice", "--sets", prices});
  // A row that matches no set is reported but does not make the command fail, unlike a name
  // conflict.
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("TOPSBSBL.SET   1 matched, 1 changed, value 30.00 -> 40.00"), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("1 row matched no set"), std::string::npos);
  EXPECT_EQ(interchange::DecodeSets(collection.dir.Read("TOPSBSBL.SET"))[0].highValue, 40);
}

// A replaced file is its old bytes with only the changed records' two
// prices written over: what the program never reads (user fields, a set's
// reserved bytes, a price that is no number) stays as it was, and a file
// the list prices nothing of is not written at all.
TEST(RepriceTest, AChangedFileKeepsEveryByteButTheChangedRecordsPrices) {
  struct Case {
    const char* name;
    bool sets;
    std::string prices;
    std::vector<size_t> changed;  // the records whose prices change
    double low, high;             // their new prices
  };
  const std::string cardHeader = "card_type,manufacturer,year,card_number,low_price,high_price\r\n";
  const std::string setHeader = "card_type,manufacturer,year,first_number,last_number,low_price,high_price\r\n";
  const std::vector<Case> cases = {
      {"the first record, next to one unchanged", false, cardHeader + "Baseball,Topps,1992,1,7,8\r\n", {0}, 7, 8},
      {"the middle one, its neighbours unpriced", false, cardHeader + "Baseball,Topps,1992,2,7.25,8.5\r\n", {1}, 7.25, 8.5},
      {"the last, after one at its price already", false,
       cardHeader + "Baseball,Topps,1992,1,1,2\r\nBaseball,Topps,1992,4,0.01,99999.99\r\n", {3}, 0.01, 99999.99},
      {"two of the same number", false, cardHeader + "Baseball,Topps,1992,3,5,6\r\n", {2, 4}, 5, 6},
      {"nothing changed", false, cardHeader + "Baseball,Topps,1992,1,1,2\r\n", {}, 0, 0},
      {"a set between two others", true, setHeader + "Baseball,Topps,1989,1,792,25,40\r\n", {1}, 25, 40},
  };
  for (const Case& c : cases) {
    Collection collection;
    // Records 0 to 4: numbers 1, 2, 3, 4 and 3 again; record 1 has a price
    // that is no number and user fields of odd bytes.
    std::vector<CardRecord> cards = {Card("TOPPS", 1, "K.", "Griffey", 2, 1, 2),
                                     Card("TOPPS", 2, "N.", "Ryan", 1, 3, 4, {"\x01\xff", "x", "~~~~~~~~~~"}),
                                     Card("TOPPS", 3, "J.", "Smith", 3, 5, 6.5), Card("TOPPS", 4, "A.", "Bee", 1, 0, 0),
                                     Card("TOPPS", 3, "J.", "Smith", 1, 5, 7)};
    cards[1].lowValue = std::nan("");
    std::vector<SetRecord> sets = {MakeSet("1988", 1, 30, "1", "792", "TOPPS", 20),
                                   MakeSet("1989", 2, 30, "1", "792", "TOPPS", 20, "Factory"),
                                   MakeSet("1990", 1, 30, "1", "792", "TOPPS", 20)};
    sets[1].reserved = {0xAB, 0x00};
    const std::string cardBytes = BytesOf(cards), setBytes = BytesOf(sets);
    collection.dir.Write("TOPSBSBL.D92", cardBytes);
    collection.dir.Write("TOPSBSBL.D91", cardBytes);  // of another year: priced by no row
    collection.dir.Write("TOPSBSBL.SET", setBytes);
    auto before = collection.Contents();
    const std::string list = collection.Table("p.csv", c.prices);
    std::vector<std::string> args{"reprice", list};
    if (c.sets) args.insert(args.begin() + 1, "--sets");
    CommandResult result = collection.Run(args);
    EXPECT_EQ(result.status, 0) << c.name << result.err;
    std::string expected = c.sets ? setBytes : cardBytes;
    const size_t recordBytes = c.sets ? kSetRecordBytes : kCardRecordBytes, pricesAt = c.sets ? 39 : 34;
    for (size_t record : c.changed) {
      uint8_t prices[16];
      bytes::PutDouble(prices, c.low);
      bytes::PutDouble(prices + 8, c.high);
      expected.replace(record * recordBytes + pricesAt, 16, reinterpret_cast<const char*>(prices), 16);
    }
    auto after = collection.Contents();
    const std::string changedFile = c.sets ? "TOPSBSBL.SET" : "TOPSBSBL.D92";
    EXPECT_EQ(after[changedFile], expected) << c.name;
    for (const auto& [name, bytes] : before) {
      if (name != changedFile && name != kValueHistoryFile) {
        EXPECT_EQ(after[name], bytes) << c.name << ": " << name;
      }
    }
    // Only a file that changed has a history line.
    EXPECT_EQ(after.count(kValueHistoryFile), c.changed.empty() ? 0u : 1u) << c.name;
  }
}

// 258 card files of one card each (six makers, every year of the classic
// limits) and a list that prices every one anew: long enough for its files
// to be read ahead on other threads.
struct LongPricedCollection : Collection {
  LongPricedCollection() {
    prices = "card_type,manufacturer,year,card_number,low_price,high_price\r\n";
    for (const char* maker : {"Topps", "Bowman", "Fleer", "Donruss", "Score", "Upper Deck"})
      for (int year = 1950; year <= 1992; ++year) {
        const std::string name = DataFileOf("Baseball", maker, std::to_string(year));
        files.push_back(name);
        dir.Write(name, BytesOf<CardRecord>({Card(maker, 1, "K.", "Griffey", 1, 1, 2)}));
        prices += std::string("Baseball,") + maker + "," + std::to_string(year) + ",1,3,4\r\n";
      }
    std::sort(files.begin(), files.end());
  }
  std::vector<std::string> files;  // in name order
  std::string prices;
};

// A long collection's files are read on other threads ahead of their
// matching: each is still priced, said and (when it cannot be read) left
// as it is in the files' order, as when they are read one at a time.
TEST(RepriceTest, ALongCollectionsFilesAreSaidAndPricedInTheirOrder) {
  LongPricedCollection collection;
  const std::vector<std::string>& files = collection.files;
  const std::string& prices = collection.prices;
  ASSERT_EQ(files.size(), 258u);
  // Two files far apart that cannot be read as they are.
  const std::string partial = files[37], folder = files[251];
  collection.dir.Write(partial, BytesOf<CardRecord>({Card("Topps", 1, "K.", "Griffey", 1, 1, 2)}) + "abc");
  std::filesystem::remove(collection.dir.File(folder));
  std::filesystem::create_directory(collection.dir.File(folder));
  CommandResult result = collection.Run({"reprice", collection.Table("p.csv", prices)});
  EXPECT_EQ(result.status, 1);  // the two left as they are
  EXPECT_EQ(result.err, "stackwise reprice: " + partial + ": ends in a partial record of 3 bytes (see 'stackwise check'); left as it is\n"
                        "stackwise reprice: " + folder + ": cannot be read (permission denied) (see 'stackwise check'); left as it is\n");
  size_t at = 0;
  for (const std::string& name : files) {
    if (name == partial || name == folder) continue;
    const size_t said = result.out.find(name + "   1 matched, 1 changed", at);
    ASSERT_NE(said, std::string::npos) << name << "\n" << result.out;
    at = said;
    EXPECT_EQ(interchange::DecodeCards(collection.dir.Read(name))[0].highValue, 4) << name;
  }
}

// A fault hook (the tests') meets a long collection's reads in the files'
// order, as it meets every read of a collection read one file at a time.
TEST(RepriceTest, AFaultHookMeetsALongCollectionsReadsInTheirOrder) {
  LongPricedCollection collection;
  const std::string list = collection.Table("p.csv", collection.prices);
  std::vector<std::string> read;
  FileFaultScope faults([&](const std::string& operation, const std::string& name) {
    if (operation == "read" && name.size() == 12 && name.find("BSBL.D") == 4) read.push_back(name);
    return 0;
  });
  CommandResult result = collection.Run({"reprice", "--dry-run", list});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(read, collection.files);
}

// A long list is read in pieces at once: the rows, their lines and the
// fault of a row that is no CSV come out as from one reading, a quoted
// field running over many lines across the pieces' ends included.
TEST(RepriceTest, ALongListReadsAsOneTextWhereverItsPiecesEnd) {
  const std::string header = "card_type,manufacturer,year,card_number,low_price,high_price,first_initial,last_name\r\n";
  std::string text = header;
  int line = 2;
  std::vector<int> refusedLines;
  for (int row = 0; row < 40000; ++row) {
    if (row % 10 == 3) {
      // A name of many lines (a line feed is no character of a name).
      std::string name;
      for (int i = 0; i < 60; ++i) name += "Smith\r\n";
      text += "Football,Topps,1990," + std::to_string(row % 1000) + ",1,2,,\"" + name + "\"\r\n";
      refusedLines.push_back(line);
      line += 61;
    } else {
      text += "Football,Topps,1990," + std::to_string(row % 1000) + ",1,2,,\r\n";
      line += 1;
    }
  }
  ASSERT_GT(text.size(), size_t{5} << 19);  // long enough to be read on threads
  const int lastLine = line;
  {
    PricedCollection collection;
    const std::string list = collection.Table("p.csv", text + "Curling,Topps,1992,1,1,2,,\r\n");
    CommandResult result = collection.Run({"reprice", "--dry-run", list});
    for (int refused : refusedLines)
      ASSERT_NE(result.err.find("line " + std::to_string(refused) + ": the name has a character that code page 437 lacks"),
                std::string::npos)
          << refused;
    EXPECT_NE(result.err.find("line " + std::to_string(lastLine) + ": card type 'Curling'"), std::string::npos)
        << result.err.substr(result.err.size() - 300);
    // The rows for the 900 card numbers not ending in 3, given again at the
    // same price; those ending in 3 only by the refused rows.
    EXPECT_NE(result.out.find("900 rows matched no card"), std::string::npos) << result.out;
  }
  {
    PricedCollection collection;
    const std::string list = collection.Table("p.csv", text + "Baseball,To\"pps,1992,1,1,2,,\r\nBaseball,Topps,1992,2,1,2,,\r\n");
    CommandResult result = collection.Run({"reprice", list});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("p.csv: line " + std::to_string(lastLine) + ": "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("; nothing repriced"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("code page 437"), std::string::npos);  // no row's refusal is said
  }
}

// A bare CR ends a row without ending its line: a row that follows the
// header so is priced like any other.
TEST(RepriceTest, ARowOnTheHeadersLineAfterABareCrIsPriced) {
  PricedCollection collection;
  std::string header = kPriceHeader;
  header.resize(header.size() - 2);
  const std::string prices = collection.Table("p.csv", header + "\rBaseball,Topps,1992,1,1,3,,\r\n");
  CommandResult result = collection.Run({"reprice", prices});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(interchange::DecodeCards(collection.dir.Read("TOPSBSBL.D92"))[0].highValue, 3);
}

TEST(ValueHistoryCommandsTest, ImportAndRepriceAppendTheFilesTheyChanged) {
  PricedCollection collection;
  const std::string prices = collection.Table("p.csv", kPriceHeader + "Baseball,Topps,1992,1,1,3,,\r\n");
  ASSERT_EQ(collection.Run({"reprice", prices}).status, 0);
  const std::string table = collection.Table("i.csv", "card_type,manufacturer,year,card_number,quantity,high_price\r\n"
                                                      "Football,Score,1990,9,2,1.25\r\n");
  ASSERT_EQ(collection.Run({"import", table}).status, 0);
  ValueHistory history = ReadValueHistory(collection.dir.path());
  ASSERT_EQ(history.lines.size(), 2u);
  EXPECT_EQ(history.lines[0].values.file, "TOPSBSBL.D92");
  EXPECT_EQ(history.lines[0].values.highCents, 2 * 300 + 400 + 600);
  EXPECT_EQ(history.lines[1].values.file, "SCREFOOT.D90");
  EXPECT_EQ(history.lines[1].values.cardType, "Football");
  // A damaged line is named by check.
  collection.dir.Write(kValueHistoryFile, collection.dir.Read(kValueHistoryFile) + "2026-13-99,oops\r\n" +
                                              "2026-12-24T11:00:00+01:00,TOPSBSBL.D92,Baseball,3,4,inf,nan\r\n");
  CommandResult check = collection.Run({"check"});
  EXPECT_NE(check.out.find("SWVALUE.CSV: line 4: cannot be read"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("SWVALUE.CSV: line 5: cannot be read: the low value is not a number"), std::string::npos);
}

TEST(ValueHistoryCommandsTest, AHistoryThatCannotBeWrittenNeverFailsTheCommand) {
  PricedCollection collection;
  // A directory that has the history file's name makes writing the history impossible, while the
  // data files remain writable.
  std::filesystem::create_directory(collection.dir.File(kValueHistoryFile));
  const std::string prices = collection.Table("p.csv", kPriceHeader + "Baseball,Topps,1992,1,1,3,,\r\n");
  CommandResult result = collection.Run({"reprice", prices});
  // The prices are already stored when the history fails, so the command reports the failure as a
  // note and still succeeds.
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.err.find("stackwise reprice: SWVALUE.CSV not written"), std::string::npos) << result.err;
  EXPECT_EQ(interchange::DecodeCards(collection.dir.Read("TOPSBSBL.D92"))[0].highValue, 3);
}

// A save of data files writes its history lines to a journal before the
// first rename. A run killed among the renames leaves the journal, and the
// next command that takes the lock appends the lines of the files that were
// replaced, at the save's time, and never those of a file it did not reach.
TEST(ValueHistoryCommandsTest, AKilledSaveLeavesTheHistoryOfEveryFileItReplaced) {
  PricedCollection collection;
  const std::vector<CardRecord> raised = {Card("TOPPS", 1, "K.", "Griffey", 2, 1, 9)};
  const std::vector<CardRecord> mixed = {Card("Topps", 7, "B.", "Ruth", 1, 100, 900)};
  DiskServices disk(collection.dir.path());
  const std::time_t saved = 1798000000;  // a moment in 2026
  ASSERT_TRUE(interchange::WriteHistoryJournal(
      disk, {CardFileValues("TOPSBSBL.D92", "Baseball", raised), CardFileValues("MIXDBSBL.DRR", "Baseball", mixed)},
      saved));
  // The kill came after the first rename: only TOPSBSBL.D92 holds its new
  // records.
  disk.ReplaceFiles({{"TOPSBSBL.D92", BytesOf<CardRecord>(raised)}});
  ASSERT_TRUE(collection.dir.Exists("SWVALUE.JNL"));
  EXPECT_EQ(collection.Run({"check"}).status, 1) << "check names the journal";

  const std::string table = collection.Table("i.csv", "card_type,manufacturer,year,card_number,quantity,high_price\r\n"
                                                      "Football,Score,1990,9,2,1.25\r\n");
  CommandResult next = collection.Run({"import", table});
  ASSERT_EQ(next.status, 0) << next.err;
  EXPECT_FALSE(collection.dir.Exists("SWVALUE.JNL"));
  ValueHistory history = ReadValueHistory(collection.dir.path());
  ASSERT_EQ(history.lines.size(), 2u);
  EXPECT_EQ(history.lines[0].values.file, "TOPSBSBL.D92");
  EXPECT_EQ(history.lines[0].values.highCents, 2 * 900);
  EXPECT_EQ(history.lines[0].time, static_cast<int64_t>(saved));
  EXPECT_EQ(history.lines[1].values.file, "SCREFOOT.D90");
  // The journal is recorded once: the same import again adds nothing.
  EXPECT_EQ(collection.Run({"import", table}).status, 0);
  EXPECT_EQ(ReadValueHistory(collection.dir.path()).lines.size(), 2u);
}

TEST(ValueHistoryCommandsTest, RecordStartsTheHistoryWithEveryDataFile) {
  PricedCollection collection;
  CommandResult none = collection.Run({"history"});
  EXPECT_EQ(none.status, 0);
  // Both streams are joined because the test does not care which one carries the notice.
  EXPECT_NE((none.out + none.err).find("No value history is recorded yet"), std::string::npos);
  CommandResult record = collection.Run({"history", "--record", "--csv"});
  EXPECT_EQ(record.status, 0) << record.err;
  // The fixture holds three data files (.D92, .DRR and .SET), and none has a history line yet, so
  // each one adds its own.
  EXPECT_NE(record.out.find("SWVALUE.CSV: 3 lines added."), std::string::npos) << record.out;
  EXPECT_NE(record.out.find("period,records,copies,low_value,high_value,change"), std::string::npos);
  EXPECT_EQ(ReadValueHistory(collection.dir.path()).lines.size(), 3u);
  // A chart size that is not accepted ends with status 2, apart from the status 1 of a command
  // that ran into trouble with its data.
  EXPECT_EQ(collection.Run({"history", "--size", "20x20"}).status, 2);
}

// A set with quantity 0 is one still being built, and its number range is checked against the
// cards owned. A card counts when its quantity is above 0 and its own manufacturer is the set's,
// whichever file holds it.
TEST(WantsTest, MissingNumbersFoldIntoRangesAndMixedCardsCountForTheirMaker) {
  Collection collection;
  collection.dir.Write("TOPSBSBL.D90", BytesOf<CardRecord>({Card("TOPPS", 2, "", "A", 1, 0, 0),
                                                            Card("TOPPS", 5, "", "B", 0, 0, 0)}));
  collection.dir.Write("MIXDBSBL.D90", BytesOf<CardRecord>({Card("Topps", 3, "", "C", 1, 0, 0),
                                                            Card("Fleer", 4, "", "D", 1, 0, 0)}));
  // Only the first set can be worked out. The second is already owned, the third has its range
  // reversed and the fourth has no last number.
  collection.dir.Write("TOPSBSBL.SET", BytesOf<SetRecord>({MakeSet("1990", 0, 0, "1", "10", "TOPPS", 0, "Base"),
                                                           MakeSet("1990", 1, 0, "1", "10", "TOPPS", 0, "Owned"),
                                                           MakeSet("1990", 0, 0, "10", "1", "TOPPS", 0, "Backwards"),
                                                           MakeSet("1990", 0, 0, "1", "", "TOPPS", 0, "Open")}));
  CommandResult result = collection.Run({"wants"});
  EXPECT_EQ(result.status, 0) << result.err;
  // Card 2 comes from the Topps file and card 3 from the Mixed file. Card 5 has quantity 0 and
  // card 4 is Fleer's, so both stay missing and 4 to 10 fold into one range.
  EXPECT_EQ(result.out, "Baseball  TOPPS  1990  Base  1-10: 2 of 10 owned (20%)\n  missing: 1, 4-10\n");
  // Ranges that cannot be used are named on the error stream without spoiling the status or the
  // list.
  EXPECT_NE(result.err.find("TOPSBSBL.SET record 3: the range '10' to '1'"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("TOPSBSBL.SET record 4"), std::string::npos);
  CommandResult csv = collection.Run({"wants", "--csv"});
  // The inner find locates the end of the header and the outer one the end of the first row; the
  // last + 2 keeps that row's line end.
  EXPECT_EQ(csv.out.substr(0, csv.out.find("\r\n", csv.out.find("\r\n") + 2) + 2),
            "card_type,manufacturer,year,set_note,card_number\r\nBaseball,TOPPS,1990,Base,1\r\n");
}

TEST(WantsTest, NoSetBeingBuiltIsSaidInWords) {
  Collection collection;
  collection.dir.Write("TOPSBSBL.SET", BytesOf<SetRecord>({MakeSet("1990", 1, 0, "1", "10", "TOPPS", 0, "Owned")}));
  CommandResult result = collection.Run({"wants"});
  EXPECT_EQ(result.status, 0);
  // Searching backwards from position 0 can only match at the very start, so this tests a prefix.
  EXPECT_EQ(result.out.rfind("No set is being built", 0), 0u) << result.out;
  // The table form prints just its header, so a program reading it still gets valid columns and no
  // sentence.
  EXPECT_EQ(collection.Run({"wants", "--csv"}).out, "card_type,manufacturer,year,set_note,card_number\r\n");
}

// A data file that cannot be read is named by every command that reads the
// collection, and the command ends with status 1; the other files are
// still dealt with.
TEST(ValueHistoryCommandsTest, AFileThatCannotBeReadIsNamedByEveryCommand) {
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  PricedCollection collection;
  // A directory in place of a card file cannot be read, by root too.
  std::filesystem::create_directory(collection.dir.File("TOPSBSBL.D91"));
  collection.dir.Write("TOPSBSBL.SET", BytesOf<SetRecord>({MakeSet("1991", 0, 0, "1", "5", "TOPPS", 0, "Base")}));
  const std::string prices = collection.Table("p.csv", kPriceHeader + "Baseball,Topps,1992,1,1,3,,\r\n");
  for (const Case& c : std::vector<Case>{
           {{"reprice", prices}, "stackwise reprice: TOPSBSBL.D91: cannot be read"},
           {{"wants"}, "stackwise wants: TOPSBSBL.D91: cannot be read"},
           {{"history", "--record"}, "stackwise history: TOPSBSBL.D91: cannot be read"},
       }) {
    CommandResult result = collection.Run(c.args);
    EXPECT_EQ(result.status, 1) << c.args[0] << ": " << result.err;
    EXPECT_NE(result.err.find(c.said), std::string::npos) << c.args[0] << ": " << result.err;
  }
  // What could be read was done all the same.
  EXPECT_EQ(interchange::DecodeCards(collection.dir.Read("TOPSBSBL.D92"))[0].highValue, 3);
  ValueHistory history = ReadValueHistory(collection.dir.path());
  for (const ValueLine& line : history.lines) EXPECT_NE(line.values.file, "TOPSBSBL.D91");
  EXPECT_FALSE(history.lines.empty());
}

// The order follows the worth of all spare copies of a card, not the price of one.
TEST(TradesTest, SparesBeyondTheKeptCopiesByValue) {
  Collection collection;
  collection.dir.Write("TOPSBSBL.D92", BytesOf<CardRecord>({Card("TOPPS", 1, "", "One", 1, 0, 9),
                                                            Card("TOPPS", 2, "", "Three", 3, 0, 1),
                                                            Card("TOPPS", 3, "", "Two", 2, 0, 5)}));
  struct Case {
    std::string keep, total, first;
  };
  // Keeping 1 leaves two spares of card 2 at 1.00 and one of card 3 at 5.00, together 7.00.
  // Keeping 0 makes all copies spare: 9 + 3 + 10 = 22.00, and card 3 leads with 10.00 although
  // card 1 has the higher price.
  const std::vector<Case> cases = {
      {"1", "Total: 3 spare copies of 2 cards, worth 7.00", "TOPSBSBL.D92      3 Two"},
      {"0", "Total: 6 spare copies of 3 cards, worth 22.00", "TOPSBSBL.D92      3 Two"},
  };
  for (const Case& c : cases) {
    CommandResult result = collection.Run({"trades", "--keep", c.keep});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(c.total), std::string::npos) << result.out;
    // The first line holds the column titles, so the first row starts after the first line break.
    std::string firstRow = result.out.substr(result.out.find('\n') + 1);
    EXPECT_EQ(firstRow.substr(0, c.first.size()), c.first) << result.out;
  }
  CommandResult csv = collection.Run({"trades", "--keep", "0", "--csv"});
  EXPECT_NE(csv.out.find(",file,spare,spare_value\r\nBaseball,TOPPS,1992,3,,Two,2,0.00,5.00,,,,TOPSBSBL.D92,2,10.00\r\n"),
            std::string::npos)
      << csv.out;
}

// The same table is imported twice, so the limits are the only thing that decides whether it is
// taken.
TEST(LimitsCommandsTest, A2005CardUnderClassicAndModernLimits) {
  Collection collection;
  const std::string table =
      collection.Table("i.csv", "card_type,manufacturer,year,card_number,quantity\r\nBaseball,Topps,2005,9,1\r\n");
  CommandResult classic = collection.Run({"import", table});
  EXPECT_EQ(classic.status, 1);
  EXPECT_NE(classic.err.find("year '2005' is not 1950 to 1992 or RARE"), std::string::npos) << classic.err;

  ASSERT_EQ(collection.Run({"limits", "--modern"}).status, 0);
  CommandResult modern = collection.Run({"import", table});
  EXPECT_EQ(modern.status, 0) << modern.err;
  // The file name keeps two digits of the year, so 2005 becomes .D05.
  EXPECT_TRUE(collection.dir.Exists("TOPSBSBL.D05"));
  EXPECT_NE(collection.Run({"export"}).out.find("Baseball,TOPPS,2005,9,"), std::string::npos);
  EXPECT_EQ(collection.Run({"check"}).status, 0);

  // Back under classic limits by hand, check names the file.
  collection.dir.Write("SWLIMITS.DAT", "CLASSIC\r\n");
  // Tightening the limits does not remove the file, so check has to point it out.
  CommandResult check = collection.Run({"check"});
  EXPECT_NE(check.out.find("TOPSBSBL.D05: holds cards of 2005, outside the collection's classic limits"),
            std::string::npos)
      << check.out;
}

}  // namespace
}  // namespace sw::test

namespace sw::test {
namespace {

// Each command's --json is one document that parses, keeps the exit status
// of the table and gives the numbers the table gives.
TEST(JsonOutputTest, OneDocumentWithTheTablesFiguresAndExitStatus) {
  PricedCollection collection;
  collection.dir.Write("TOPSBSBL.D91", BytesOf<CardRecord>({Card("TOPPS", 4, "", "Pe\xA4" "a", 1, 0, 1)}) + "x");
  collection.dir.Write("FLERBSBL.SET", BytesOf<SetRecord>({MakeSet("1992", 0, 0, "1", "5", "TOPPS", 0, "Want")}));
  for (const char* command : {"summary", "check", "wants", "trades", "history"}) {
    CommandResult table = collection.Run({command});
    CommandResult json = collection.Run({command, "--json"});
    EXPECT_EQ(json.status, table.status) << command;
    ASSERT_TRUE(nlohmann::json::accept(json.out)) << command << "\n" << json.out;
  }
  auto summary = nlohmann::json::parse(collection.Run({"summary", "--json"}).out);
  EXPECT_EQ(summary["collection"]["total"]["value"], 260 + 1 + 14 + 30.0) << summary.dump();
  EXPECT_EQ(summary["card_types"][0]["card_type"], "Baseball");
  EXPECT_EQ(summary["card_types"][0]["files"][0]["kind"], "cards");
  auto check = nlohmann::json::parse(collection.Run({"check", "--json"}).out);
  EXPECT_EQ(check["problems"][0]["file"], "TOPSBSBL.D91");
  EXPECT_TRUE(check["problems"][0]["record"].is_null());
  auto wants = nlohmann::json::parse(collection.Run({"wants", "--json"}).out);
  EXPECT_EQ(wants["sets"][0]["missing"], nlohmann::json({4, 5}));
  auto trades = nlohmann::json::parse(collection.Run({"trades", "--keep", "0", "--json"}).out);
  EXPECT_EQ(trades["cards"][0]["last_name"], "Ruth");
  EXPECT_EQ(trades["cards"].back()["last_name"], "Pe\u00F1a");
  EXPECT_EQ(trades["total"]["spare_value"], 200 + 60 + 2 * 2 + 4 + 6 + 1);
  CommandResult record = collection.Run({"history", "--record", "--json"});
  auto history = nlohmann::json::parse(record.out);
  EXPECT_EQ(history["by"], "day");
  // The damaged TOPSBSBL.D91 (worth 1.00) is left out of the history, and said.
  EXPECT_EQ(record.status, 1);
  EXPECT_EQ(history["periods"][0]["high_value"], summary["collection"]["total"]["value"].get<double>() - 1);
  EXPECT_TRUE(history["periods"][0]["change"].is_null());
  EXPECT_NE(record.err.find("lines added"), std::string::npos);
  EXPECT_EQ(collection.Run({"summary", "--json", "--csv"}).status, 2);
}

}  // namespace
}  // namespace sw::test
