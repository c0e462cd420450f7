// Hostile keys: 100,000 random keys typed into the whole program on the
// memory console, run after run on one collection. Whenever the program
// waits for a key back at a workspace's command loop, the open table and
// the data files on disk must be sound: whole records only, at most 50
// cards, and the total value equal to the sum of quantity times high value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/main_flow.h"
#include "workspace/program.h"
#include "app/wiring.h"
#include "text/convert.h"
#include "platform/failure.h"
#include "platform/memory_display.h"
#include "reliability/reliability_fixture.h"
#include "test_program.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

constexpr int kRandomKeys = 100000;
constexpr int kKeysPerRun = 200;
constexpr long kMostPollsWithoutAKey = 1000000;
constexpr auto kLongestRun = std::chrono::seconds(20);
constexpr const char* kCardHelp =
    "[ALT+L] = Load UDs     [ALT+C] = Create Report     [ALT+P] = Print/View Report";
constexpr const char* kSetHelp = "[ALT+C] = Create Report      [ALT+P] = Print/View Report";

// The keys the screens use, as key-script names, each as often as it is
// listed: editing and moving keys come more often than the rest.
std::vector<std::string> KeyPool() {
  std::vector<std::string> pool;
  for (char c = 'A'; c <= 'Z'; ++c) pool.emplace_back(1, c);
  for (char c : std::string("aeimnqsy")) pool.emplace_back(1, c);
  for (char c = '0'; c <= '9'; ++c) pool.emplace_back(1, c);
  for (const char* key : {"+", "-", ".", " ", "+", "-"}) pool.emplace_back(key);
  for (int n = 1; n <= 10; ++n) pool.push_back("{F" + std::to_string(n) + "}");
  for (const char* key :
       {"{ENTER}", "{ENTER}", "{ENTER}", "{ENTER}", "{ESC}", "{ESC}", "{ESC}", "{TAB}", "{TAB}",
        "{BS}", "{BS}", "{F10}", "{F10}", "{UP}", "{UP}", "{DOWN}", "{DOWN}", "{LEFT}", "{RIGHT}",
        "{HOME}", "{END}", "{PGUP}", "{PGDN}", "{INS}", "{DEL}", "{ALT+C}", "{ALT+E}", "{ALT+L}",
        "{ALT+P}", "{ALT+U}", "{ALT+X}"})
    pool.emplace_back(key);
  return pool;
}

// From the title to a workspace: baseball or football; Topps, Fleer or
// mixed; a year, the rare cards or the sets; Y when the file is new.
std::string WayIn(std::mt19937& rng) {
  static const char* const kTypes[] = {"{ENTER}", "{DOWN}{ENTER}"};
  static const char* const kMakers[] = {"{ENTER}", "{DOWN}{DOWN}{ENTER}", "{END}{ENTER}"};
  static const char* const kYears[] = {"{ENTER}",       "{DOWN}{DOWN}{ENTER}", "{PGDN}{ENTER}",
                                       "{END}{ENTER}",  "{END}{UP}{ENTER}",    "{DOWN}{ENTER}",
                                       "{END}{ENTER}"};
  std::string script = " ";
  script += kTypes[rng() % std::size(kTypes)];
  script += kMakers[rng() % std::size(kMakers)];
  script += kYears[rng() % std::size(kYears)];
  return script + "Y";
}

class ProgramHung : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Hands the program one scripted key each time it waits for one. Polls see
// no key, as when nobody types; a program that only polls is stuck.
class SoakKeyboard : public MemoryBackend {
 public:
  std::function<void()> beforeKey;              // while the program waits
  std::function<std::string(std::string)> guard;  // may swap the key given

  void Feed(std::vector<std::string> keys) {
    keys_ = std::move(keys);
    next_ = 0;
  }
  size_t Used() const { return next_; }

  std::string ReadKey(int timeout_ms) override {
    if (timeout_ms >= 0) {
      if (++polls_ > kMostPollsWithoutAKey) throw ProgramHung("polls without end");
      return "";
    }
    polls_ = 0;
    if (beforeKey) beforeKey();
    if (next_ == keys_.size()) throw KeyScriptEnded();
    std::string key = keys_[next_++];
    return guard ? guard(key) : key;
  }
  bool KeyWaiting(int) override { return false; }

 private:
  std::vector<std::string> keys_;
  size_t next_ = 0;
  long polls_ = 0;
};

// One start of the program on the collection.
struct SoakRun {
  explicit SoakRun(const std::string& directory)
      : con(keyboard, clock), disk(directory), program({con, sound, printer, disk, shell}, "") {
    WireScreens(program);
  }
  FakeClock clock;
  SoakKeyboard keyboard;
  Console con;
  Sound sound;
  MemoryPrinter printer;
  DiskServices disk;
  RecordingShell shell;  // ALT+X runs nothing
  Program program;
};

// Ends the test process when a run neither ends nor waits for keys.
class Watchdog {
 public:
  Watchdog() : thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void Arm(std::string what) {
    std::lock_guard lock(mutex_);
    what_ = std::move(what);
    deadline_ = std::chrono::steady_clock::now() + kLongestRun;
    armed_ = true;
  }
  void Disarm() {
    std::lock_guard lock(mutex_);
    armed_ = false;
  }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
      wake_.wait_for(lock, std::chrono::milliseconds(200));
      if (armed_ && std::chrono::steady_clock::now() > deadline_) {
        std::fprintf(stderr, "FAIL: the program hangs on these keys:\n%s\n", what_.c_str());
        std::_Exit(1);
      }
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::string what_;
  std::chrono::steady_clock::time_point deadline_;
  bool armed_ = false;
  bool stop_ = false;
  std::thread thread_;
};

class InvariantBroken : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown once a run's fault has been reported: the soak stops there.
struct RunFailed {};

std::string DefaultsFolder() { return std::string(STACKWISE_SHARE_DIR) + "/defaults"; }

bool CardFileName(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = UpperCase(name.substr(name.size() - 4));
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  return ext == ".DRR" || (ext[0] == '.' && ext[1] == 'D' && digit(ext[2]) && digit(ext[3]));
}

bool SetFileName(const std::string& name) {
  return name.size() > 4 && UpperCase(name.substr(name.size() - 4)) == ".SET";
}

// Totals are kept by adding and taking away one card's value at a time, so
// they may drift from the sum by rounding: a part in a million is allowed.
bool NearlyEqual(double a, double b) {
  return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(b));
}

struct SoakCounts {
  int cardChecks = 0;
  int setChecks = 0;
  int runs = 0;
  int endedByProgram = 0;
};

class Soak {
 public:
  Soak() : rng_(20260101), pool_(KeyPool()) {
    defaults_ = test::NamesIn(DefaultsFolder());
    dir_.Write("TOPSBSBL.D87", test::BytesOf(test::SomeCards(8, 1)));
    dir_.Write("TOPSBSBL.D91", test::BytesOf(test::SomeCards(49, 3)));
    dir_.Write("FLERBSBL.D92", test::BytesOf(test::SomeCards(3, 2)));
    dir_.Write("TOPSBSBL.SET", test::BytesOf(test::SomeSets(12, 1)));
    dir_.Write("MIXDFOOT.SET", test::BytesOf(test::SomeSets(2, 2)));
  }

  SoakCounts Run() {
    Watchdog watchdog;
    int typed = 0;
    while (typed < kRandomKeys) {
      typed += OneRun(watchdog);
      ++counts_.runs;
    }
    return counts_;
  }

 private:
  // The user-definables come back each run, so that every run can find its
  // way in, whatever the keys made of the lists before.
  void RestoreDefinables() {
    for (const auto& name : defaults_)
      fs::copy_file(DefaultsFolder() + "/" + name, dir_.File(name),
                    fs::copy_options::overwrite_existing);
  }

  // Starts the program, types a way in and then random keys; returns how
  // many of the random keys the program took.
  int OneRun(Watchdog& watchdog) {
    RestoreDefinables();
    std::vector<std::string> script;
    std::string wayIn = WayIn(rng_);
    for (auto& key : ParseKeyScript(wayIn)) script.push_back(key);
    const size_t randomFrom = script.size();
    names_.assign(1, wayIn);
    for (int i = 0; i < kKeysPerRun; ++i) {
      const std::string& name = pool_[rng_() % pool_.size()];
      names_.push_back(name);
      script.push_back(ParseKeyScript(name).front());
    }

    SoakRun run(dir_.path());
    run.keyboard.Feed(script);
    run.keyboard.beforeKey = [&] { CheckAtCommandLoop(run); };
    run.keyboard.guard = [&](std::string key) { return KeepAwayFromQuitting(run, key); };
    watchdog.Arm(KeysSoFar(script.size()));
    int status = 0;
    std::string farewell;
    try {
      status = RunProgram(run.program, &farewell);
    } catch (const InvariantBroken& broken) {
      watchdog.Disarm();
      ADD_FAILURE() << broken.what() << "\nkeys: " << KeysSoFar(run.keyboard.Used());
      throw RunFailed();
    } catch (const std::exception& e) {
      watchdog.Disarm();
      ADD_FAILURE() << "the program stopped with " << e.what()
                    << "\nkeys: " << KeysSoFar(run.keyboard.Used());
      throw RunFailed();
    }
    watchdog.Disarm();
    if (status != 0) {
      ADD_FAILURE() << "exit status " << status << " (" << farewell
                    << ")\nkeys: " << KeysSoFar(run.keyboard.Used());
      throw RunFailed();
    }
    if (run.keyboard.Used() < script.size()) ++counts_.endedByProgram;
    try {
      CheckDataFiles();
    } catch (const InvariantBroken& broken) {
      ADD_FAILURE() << broken.what() << "\nafter " << KeysSoFar(run.keyboard.Used());
      throw RunFailed();
    }
    return static_cast<int>(run.keyboard.Used() > randomFrom ? run.keyboard.Used() - randomFrom
                                                             : 0);
  }

  // A QUIT window answered Y would end every run early: it gets N.
  static std::string KeepAwayFromQuitting(SoakRun& run, const std::string& key) {
    if (UpperCase(key) != "Y") return key;
    for (int row = 11; row <= 12; ++row)
      if (ScreenRow(run.con, row).find(" QUIT to DOS ") != std::string::npos) return "N";
    return key;
  }

  // Back at a workspace's command loop (its help line on row 24, no
  // selection running), the table and the files must be sound.
  void CheckAtCommandLoop(SoakRun& run) {
    const Program& p = run.program;
    if (p.flags.inSelection) return;
    const std::string row24 = Trim(ScreenRow(run.con, 24));
    if (!p.selection.isSetFile && row24 == kCardHelp) {
      ++counts_.cardChecks;
      CheckCards(p.cards);
    } else if (p.selection.isSetFile && row24 == kSetHelp) {
      ++counts_.setChecks;
      CheckSets(p.sets);
    } else {
      return;
    }
    // The open file, and the one open at the last check: a command that
    // left it has saved it.
    CheckDataFile(p.selection.fileName);
    if (lastFile_ != p.selection.fileName) CheckDataFile(lastFile_);
    lastFile_ = p.selection.fileName;
    if (!dir_.Temporaries().empty()) throw InvariantBroken("a temporary file left between commands");
  }

  static void CheckCards(const CardTable& table) {
    if (table.Count() > kCardCapacity)
      throw InvariantBroken("the table holds " + std::to_string(table.Count()) + " cards");
    double sum = 0;
    for (const auto& card : table.records) {
      if (card.quantity < 0 || card.quantity > 99)
        throw InvariantBroken("a quantity of " + std::to_string(card.quantity));
      sum += card.quantity * card.highValue;
    }
    if (!NearlyEqual(table.totalValue, sum)) {
      std::ostringstream out;
      out.precision(17);
      out << "TOTAL $ " << table.totalValue << " but the cards add up to " << sum;
      throw InvariantBroken(out.str());
    }
  }

  static void CheckSets(const SetTable& table) {
    if (table.Count() > 999) throw InvariantBroken("more than 999 sets");
    double sum = 0;
    for (const auto& set : table.records) sum += set.quantity * set.highValue;
    if (!NearlyEqual(table.totalValue, sum)) {
      std::ostringstream out;
      out.precision(17);
      out << "sets total " << table.totalValue << " but the sets add up to " << sum;
      throw InvariantBroken(out.str());
    }
  }

  static void CheckFileSize(const std::string& name, uintmax_t size) {
    if (CardFileName(name) && (size % kCardRecordBytes != 0 || size / kCardRecordBytes > 50))
      throw InvariantBroken(name + " holds " + std::to_string(size) + " bytes");
    if (SetFileName(name) && size % kSetRecordBytes != 0)
      throw InvariantBroken(name + " holds " + std::to_string(size) + " bytes");
  }

  void CheckDataFile(const std::string& name) {
    std::error_code missing;
    const uintmax_t size = name.empty() ? 0 : fs::file_size(dir_.File(name), missing);
    if (!missing) CheckFileSize(name, size);
  }

  void CheckDataFiles() {
    for (const auto& entry : fs::directory_iterator(dir_.path()))
      CheckFileSize(entry.path().filename().string(), entry.file_size());
  }

  // The way in and the random keys of this run up to `used` keys, as a key
  // script that replays them.
  std::string KeysSoFar(size_t used) const {
    std::string text = "run " + std::to_string(counts_.runs + 1) + ": ";
    size_t keys = ParseKeyScript(names_.front()).size();
    text += names_.front() + " | ";
    for (size_t i = 1; i < names_.size() && keys < used; ++i, ++keys) text += names_[i];
    return text;
  }

  test::TempDir dir_;
  std::set<std::string> defaults_;
  std::mt19937 rng_;
  std::vector<std::string> pool_;
  std::vector<std::string> names_;
  std::string lastFile_;
  SoakCounts counts_;
};

TEST(SoakTest, HundredThousandRandomKeysKeepTheDataSound) {
  const auto start = std::chrono::steady_clock::now();
  SoakCounts counts;
  try {
    counts = Soak().Run();
  } catch (const RunFailed&) {
    return;  // reported where it happened, with its keys
  }
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
  // The keys must have reached both workspaces' command loops often.
  EXPECT_GT(counts.cardChecks, 1000);
  EXPECT_GT(counts.setChecks, 100);
  RecordProperty("runs", counts.runs);
  RecordProperty("card_checks", counts.cardChecks);
  RecordProperty("set_checks", counts.setChecks);
  std::printf("%d runs (%d ended by the program), %d card and %d set checks, %.1f s\n",
              counts.runs, counts.endedByProgram, counts.cardChecks, counts.setChecks,
              seconds.count());
}

}  // namespace
}  // namespace sw
