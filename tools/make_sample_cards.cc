// Writes a few sample card files into a directory, for a demo collection:
//   make_sample_cards [directory]
// Existing files are left alone.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "text/convert.h"
#include "data/card_file.h"

namespace {

// Plain values for one card, filled by position from the braces in main, so a field moved or added
// here has to be moved or added there as well.
struct Sample {
  const char* manufacturer;
  int number;
  const char* initial;
  const char* lastName;
  int quantity;
  double low;
  double high;
  const char* condition;
  const char* position;
  const char* extra;
};

// Converts a sample to the record form, giving each text its fixed width. The int16_t casts would
// change a number above 32767 without a warning; the largest used here is 784.
sw::CardRecord Card(const Sample& s) {
  sw::CardRecord card;
  card.manufacturer = sw::FixedText(s.manufacturer, 12);
  card.number = static_cast<int16_t>(s.number);
  card.initial = sw::FixedText(s.initial, 2);
  card.lastName = sw::FixedText(s.lastName, 16);
  card.quantity = static_cast<int16_t>(s.quantity);
  card.lowValue = s.low;
  card.highValue = s.high;
  // The user fields are told apart by position alone, so an empty extra is still passed to hold
  // the third place.
  card.userFields = {sw::FixedText(s.condition, 10), sw::FixedText(s.position, 10),
                     sw::FixedText(s.extra, 10)};
  return card;
}

// Creates a file only if none of that name exists. The early return comes before anything is
// opened, so a second run reports the files as kept and leaves their cards alone. File number 1
// serves each file in turn, which is why it is closed before returning.
void WriteFile(sw::DiskServices& disk, const std::string& name, const std::vector<Sample>& samples) {
  if (disk.FileExists(name)) {
    std::printf("kept     %s\n", name.c_str());
    return;
  }
  disk.OpenRecordFile(name, 1, sw::kCardRecordBytes, true);
  int record = 1;
  for (const auto& s : samples) {
    auto bytes = Card(s).Encode();
    // Records count from 1: the first sample goes to record 1, and a list of eight ends at record
    // 8.
    disk.PutRecord(1, record++, bytes.data());
  }
  disk.Flush(1);
  disk.Close(1);
  std::printf("created  %s (%zu cards)\n", name.c_str(), samples.size());
}

}  // namespace

// The files are written one after another, so a Failure ends the run with exit code 1 while those
// already closed stay in the directory.
int main(int argc, char** argv) {
  sw::DiskServices disk(argc > 1 ? argv[1] : ".");
  try {
    WriteFile(disk, "TOPSBSBL.D87",
              {{"TOPPS", 1, "R.", "Jackson", 2, 0.40, 1.25, "Near Mint", "OF", ""},
               {"TOPPS", 5, "R.", "Clemens", 1, 0.75, 2.00, "Mint", "P", ""},
               {"TOPPS", 170, "B.", "Jackson", 3, 2.50, 6.00, "Excellent", "OF", "Rookie"},
               {"TOPPS", 320, "B.", "Bonds", 1, 3.00, 9.50, "Near Mint", "OF", "Rookie"},
               {"TOPPS", 366, "M.", "McGwire", 2, 1.50, 4.00, "Mint", "1B", ""},
               {"TOPPS", 450, "K.", "Hernandez", 4, 0.05, 0.15, "Very Good", "1B", ""},
               {"TOPPS", 620, "B.", "Larkin", 1, 0.60, 1.75, "Near Mint", "SS", "Rookie"},
               {"TOPPS", 784, "C.", "Ripken", 2, 0.30, 0.90, "Excellent", "SS", ""}});
    WriteFile(disk, "FLERBSBL.D91",
              {{"FLEER", 12, "K.", "Griffey", 3, 0.50, 1.50, "Mint", "OF", ""},
               {"FLEER", 97, "N.", "Ryan", 2, 0.40, 1.20, "Near Mint", "P", ""},
               {"FLEER", 288, "F.", "Thomas", 1, 0.60, 2.00, "Mint", "1B", ""},
               {"FLEER", 569, "C.", "Fielder", 5, 0.05, 0.25, "Good", "1B", "Error"}});
    // The makers differ within this file, so here the manufacturer stored in each card is what
    // tells them apart.
    WriteFile(disk, "MIXDFOOT.D90",
              {{"SCORE", 101, "J.", "Montana", 1, 0.50, 1.50, "Near Mint", "QB", ""},
               {"PRO SET", 32, "B.", "Sanders", 2, 0.40, 1.25, "Mint", "RB", ""},
               {"FLEER", 250, "J.", "Rice", 1, 0.30, 0.80, "Excellent", "WR", ""},
               {"TOPPS", 420, "E.", "Smith", 3, 1.00, 3.00, "Mint", "RB", "Rookie"}});
  } catch (const sw::Failure& failure) {
    std::fprintf(stderr, "make_sample_cards: failure %d\n", failure.code());
    return 1;
  }
  return 0;
}
