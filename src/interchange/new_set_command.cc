// stackwise new-set: another user-definable set, copied from one there is.
#include <iterator>
#include <vector>

#include "text/convert.h"
#include "interchange/collection.h"
#include "interchange/command_steps.h"
#include "interchange/commands.h"

namespace sw::interchange {

namespace {

// A user-definable set for today's cards: the makers and brands they are
// filed by, beside the classic ones, and user fields for the parallel, the
// grade and a serial or certificate number.
UserDefinables ModernSet(const std::string& fileName) {
  // The position here is the slot in defs.manufacturers, so reordering the names moves them to
  // other slots. They go through FixedText with a width of 12, which "Topps Chrome" uses in full.
  static const char* const kMakers[] = {
      "Panini",      "Topps",        "Bowman",       "Upper Deck",  "Donruss",      "Leaf",
      "Prizm",       "Select",       "Optic",        "Mosaic",      "Chronicles",   "Contenders",
      "Spectra",     "Immaculate",   "Flawless",     "Natl Treas",  "Obsidian",     "Phoenix",
      "Absolute",    "Certified",    "Topps Chrome", "Bowman Chrm", "Stadium Club", "Heritage",
      "Finest",      "Allen&Ginter", "Gypsy Queen",  "Archives",    "Topps Now",    "Bowman Draft",
      "SP Authentic", "Revolution",  "Young Guns",   "O-Pee-Chee",  "Score",        "Fleer",
      "SkyBox",      "Ultra",        "Pinnacle",     "Pacific",     "Playoff",      "Hoops",
      "Pro Set",     "Classic",      "Sage",         "Wild Card",   "Star",         "Kellogg's"};
  // One list for each user field, in the order of defs.fieldNames below: parallels, grades, then
  // serial numbers. Swapping two lists without their names would offer grades under Parallel.
  static const std::vector<std::vector<std::string>> kWindowData = {
      {"Base",   "Refractor", "Silver",    "Holo",   "Gold",       "Red",   "Blue",     "Green",
       "Orange", "Purple",    "Black",     "Pink",   "Sapphire",   "Mojo",  "Shimmer",  "Wave",
       "Cracked Ice", "Atomic", "Xfractor", "Insert", "Rookie",    "Auto",  "Patch",    "RPA",
       "Relic",  "SSP",       "Variation", "Plate",  "1st Bowman"},
      {"Raw",     "PSA 10",  "PSA 9",   "PSA 8",   "PSA 7",   "PSA 6",  "PSA 5",   "PSA Auth",
       "BGS 10 BL", "BGS 10", "BGS 9.5", "BGS 9",  "BGS 8.5", "BGS 8",  "SGC 10",  "SGC 9.5",
       "SGC 9",   "SGC 8",   "CGC 10",  "CGC 9.5", "CGC 9",   "CGC 8",  "HGA 10",  "HGA 9.5"},
      {"1/1", "/5", "/10", "/15", "/20", "/25", "/35", "/49", "/50", "/75", "/99", "/125", "/149",
       "/150", "/199", "/249", "/250", "/299", "/399", "/499", "/500", "/999", "DATE$"},
  };
  UserDefinables defs;
  defs.setFileName = fileName;
  defs.fieldNames = {"Parallel", "Grade", "Serial/Cert"};
  // The loop runs over the slots, not the names: slots past the end of kMakers get an empty text,
  // and names beyond the last slot would be dropped without a message.
  for (size_t i = 0; i < defs.manufacturers.size(); ++i)
    defs.manufacturers[i] = FixedText(i < std::size(kMakers) ? kMakers[i] : "", 12);
  // Here the outer loop follows kWindowData, so defs.windowData must have a window for each list;
  // a list added above needs one too.
  for (size_t f = 0; f < kWindowData.size(); ++f)
    for (size_t i = 0; i < defs.windowData[f].size(); ++i)
      defs.windowData[f][i] = FixedText(i < kWindowData[f].size() ? kWindowData[f][i] : "", 10);
  return defs;
}

}  // namespace

int MakeNewSet(const NewSetOptions& options, const CommandIo& io) {
  // Set 1 can be copied from but never made. Wrong numbers return 2, before the lock is taken; the
  // failures further down return 1.
  if (options.set < 2 || options.set > kSetCount || options.from < 1 || options.from > kSetCount ||
      options.set == options.from) {
    io.err << "stackwise new-set: the new set is 2 to 9 and --from another set, 1 to 9\n";
    return 2;
  }
  // Taken before the test for the target and kept to the end, so another holder of this lock
  // cannot create the same set between the test and the write.
  std::optional<DirectoryLock> lock = LockCollection(io.directory, io.err);
  if (!lock) return 1;
  DiskServices disk(io.directory);
  const std::string target = SetFileName(options.set);
  const std::string source = SetFileName(options.from);
  if (disk.FileExists(target)) {
    io.err << "stackwise new-set: " << target << " is there already; it is left as it is\n";
    return 1;
  }
  // A modern set is built from the tables above and needs no source file.
  if (!options.modern && !disk.FileExists(source)) {
    io.err << "stackwise new-set: " << source << " wasn't found in this directory\n";
    return 1;
  }
  try {
    if (options.modern) {
      UserDefinables modern = ModernSet(target);
      WriteSetFile(disk, modern);
    } else {
      // The bytes are passed on as read, without going through UserDefinables as the modern set
      // does.
      disk.WriteTextBytes(target, ReadFileBytes(disk, source), Durability::kFlushed);
    }
    // The set screen shows each set's memo line beside its number.
    SetMemos memos;
    // WriteMemos takes the memos of all sets together, so the lines already there are loaded
    // first; otherwise the other sets would lose theirs. With no memo file, the memos keep their
    // initial values.
    if (disk.FileExists(kMemoFile)) {
      std::vector<std::string> lines = disk.ReadTextFile(kMemoFile);
      // Both bounds matter: a short file leaves the remaining memos as they were, and surplus
      // lines are ignored.
      for (size_t i = 0; i < memos.memos.size() && i < lines.size(); ++i)
        memos.memos[i] = FixedText(lines[i], kMemoWidth);
    }
    // Sets count from 1 and the array from 0, so set 3 fills memos[2]. This comes after the loop
    // so that it replaces an old line for the same number.
    memos.memos[static_cast<size_t>(options.set - 1)] =
        FixedText(options.modern ? "Modern cards: parallel, grade, serial" : "Copy of " + source, kMemoWidth);
    WriteMemos(disk, memos);
  } catch (const Failure& failure) {
    io.err << "stackwise new-set: " << target << ": cannot be written (" << FailureWords(failure.code()) << ")\n";
    return 1;
  }
  // Reached only when both the set file and the memos were written without a Failure.
  if (options.modern) {
    io.out << "created  " << target << " (modern cards: today's makers and brands; Parallel, Grade, Serial/Cert)\n";
  } else {
    io.out << "created  " << target << " (a copy of " << source << ")\n";
  }
  return 0;
}

}  // namespace sw::interchange
