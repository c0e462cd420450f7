// Writes the large collection the benchmarks run on into a directory:
//   make_bench_files [--files N] [--cards N] [directory]
// 999 baseball card files of 50 cards each (or the first N files, or N
// cards a file: more than 50 need a collection with modern limits) (23 manufacturers of the default
// list, every year from 1950 to 1992 and the rare cards; TOPSBSBL.D92 among
// them) and TOPSBSBL.SET with 999 sets. Every field of every record is
// filled, so a card or set shown replaces the whole of the one before.
// Existing files are replaced.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "text/convert.h"
#include "platform/disk.h"
#include "data/card_file.h"
#include "data/set_file.h"
#include "workspace/record_table.h"
#include "data/naming.h"

namespace {

int fileCount = 999;
int cardsPerFile = 50;
constexpr int kSets = 999;

const char* const kManufacturers[] = {
    "Topps",      "Bowman",      "Fleer",        "Donruss", "Score",    "Upper Deck",
    "O-Pee-Chee", "Leaf",        "Pro Set",      "SkyBox",  "Hoops",    "Stadium Club",
    "Classic",    "Star",        "ActionPacked", "Pacific", "Ultra",    "Studio",
    "Pinnacle",   "Triple Play", "Sportflics",   "Bazooka", "Kellogg's"};

// Card picks from these 50 names with a written-out modulus of 50, so the length and that number
// must change together. The same goes for the 5, 8 and 5 entries of the lists below.
const char* const kLastNames[] = {
    "Jackson",  "Clemens",   "Bonds",     "McGwire",    "Hernandez",  "Larkin",    "Ripken",
    "Griffey",  "Ryan",      "Thomas",    "Fielder",    "Canseco",    "Mattingly", "Boggs",
    "Gwynn",    "Henderson", "Puckett",   "Sandberg",   "Strawberry", "Gooden",    "Murray",
    "Winfield", "Yount",     "Molitor",   "Brett",      "Schmidt",    "Carter",    "Dawson",
    "Raines",   "Smith",     "Eckersley", "Saberhagen", "Viola",      "Hershiser", "Glavine",
    "Maddux",   "Alomar",    "Sierra",    "Belle",      "Gonzalez",   "Bagwell",   "Piazza",
    "Lofton",   "Ventura",   "McDowell",  "Abbott",     "Johnson",    "Martinez",  "Williams",
    "Palmeiro"};

const char* const kConditions[] = {"Mint", "Near Mint", "Excellent", "Very Good", "Good"};
const char* const kPositions[] = {"P", "C", "1B", "2B", "3B", "SS", "OF", "DH"};
const char* const kSpecials[] = {"Rookie", "All-Star", "Error", "Traded", "Record"};

// The extension of file i of a manufacturer: the rare cards, then 1992 down to 1950.
std::string YearExtension(int i) {
  if (i == 0) return ".DRR";
  // File 1 gives 1992 and .D92, file 43 gives 1950 and .D50.
  int year = 1993 - i;
  return ".D" + std::to_string(year % 100 / 10) + std::to_string(year % 10);
}

sw::CardRecord Card(const std::string& maker, int file, int index) {
  int n = file * cardsPerFile + index;
  sw::CardRecord card;
  card.manufacturer = sw::FixedText(maker, 12);
  card.number = static_cast<int16_t>((index * 13 + file) % 990 + 1);
  card.initial = sw::FixedText(std::string(1, static_cast<char>('A' + n % 26)) + ".", 2);
  card.lastName = sw::FixedText(kLastNames[(n * 7) % 50], 16);
  card.quantity = static_cast<int16_t>(n % 9 + 1);
  card.lowValue = (n % 400) * 0.25 + 0.05;
  card.highValue = card.lowValue * 2 + (n % 7) * 0.1;
  card.userFields = {sw::FixedText(kConditions[n % 5], 10), sw::FixedText(kPositions[n % 8], 10),
                     sw::FixedText(kSpecials[n % 5], 10)};
  return card;
}

void WriteCardFiles(sw::DiskServices& disk) {
  int written = 0;
  for (const char* maker : kManufacturers) {
    std::string base = sw::ManufacturerCode(maker) + "BSBL";
    std::string name = sw::UpperCase(maker);
    for (int year = 0; year < 44 && written < fileCount; ++year, ++written) {
      std::vector<uint8_t> bytes;
      for (int c = 0; c < cardsPerFile; ++c) {
        auto record = Card(name, written, c).Encode();
        bytes.insert(bytes.end(), record.begin(), record.end());
      }
      disk.OpenRecordFile(base + YearExtension(year), 1, sw::kCardRecordBytes, true);
      disk.PutRecords(1, 1, bytes.data(), cardsPerFile);
      disk.Close(1);
    }
  }
  std::printf("created  %d card files of %d cards\n", written, cardsPerFile);
}

// A card number as the set form stores it: three characters, right-justified.
std::string RightJustified(int number) {
  // The number may have at most three digits, or the unsigned subtraction wraps. 7 becomes two
  // blanks and a 7; the calls below pass 1 to 9 and 100 to 899.
  std::string digits = std::to_string(number);
  return std::string(3 - digits.size(), ' ') + digits;
}

void WriteSetFile(sw::DiskServices& disk) {
  std::vector<uint8_t> bytes;
  for (int s = 0; s < kSets; ++s) {
    sw::SetRecord set;
    set.manufacturer = sw::FixedText("TOPPS", 12);
    // The years cycle through 1950 to 1992: s = 43 starts again at 1950.
    set.year = std::to_string(1950 + s % 43);
    set.note = sw::FixedText("Series " + std::to_string(s + 1), 13);
    set.firstNumber = RightJustified(s % 9 + 1);
    set.lastNumber = RightJustified(100 + (s * 37) % 800);
    set.quantity = static_cast<int16_t>(s % 5 + 1);
    set.lowValue = 10 + (s % 300) * 0.5;
    set.highValue = set.lowValue * 1.5 + (s % 11);
    auto record = set.Encode();
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  disk.OpenRecordFile("TOPSBSBL.SET", 1, sw::kSetRecordBytes, true);
  disk.PutRecords(1, 1, bytes.data(), kSets);
  disk.Close(1);
  std::printf("created  TOPSBSBL.SET (%d sets)\n", kSets);
}

}  // namespace

int main(int argc, char** argv) {
  const char* directory = ".";
  for (int i = 1; i < argc; ++i) {
    auto count = [&](int most) {
      int n = i + 1 < argc ? std::atoi(argv[++i]) : 0;
      if (n < 1 || n > most) {
        std::fprintf(stderr, "make_bench_files: %s takes a number from 1 to %d\n", argv[i - 1], most);
        std::exit(2);
      }
      return n;
    };
    if (std::strcmp(argv[i], "--files") == 0)
      fileCount = count(999);
    else if (std::strcmp(argv[i], "--cards") == 0)
      cardsPerFile = count(990);  // numbers stay distinct within a file
    else
      directory = argv[i];
  }
  sw::DiskServices disk(directory);
  try {
    WriteCardFiles(disk);
    WriteSetFile(disk);
  } catch (const sw::Failure& failure) {
    std::fprintf(stderr, "make_bench_files: failure %d\n", failure.code());
    return 1;
  }
  return 0;
}
