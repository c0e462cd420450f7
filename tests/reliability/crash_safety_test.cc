// Saves cut off by SIGKILL at random moments. A child process does nothing
// but open a data file, change the whole table and save it, over and over;
// the test kills it after a random delay and looks at the file: it must be
// there and hold either the records before the save or those after it,
// whole. Text files written whole (SW_USER.DAT) get the same treatment.
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>

#include "platform/clock.h"
#include "screen/console.h"
#include "platform/memory_display.h"
#include "platform/sound.h"
#include "screen/ui.h"
#include "data/userdefs_file.h"
#include "reliability/reliability_fixture.h"
#include "memory_screen.h"
#include "test_program.h"

namespace sw {
namespace {

using test::BytesOf;
using test::NamesIn;
using test::TempDir;

// Shared between the test and the child it kills.
struct LoopState {
  std::atomic<int> saving{0};  // 1 while the child is inside a save
};

struct KillReport {
  int kills = 0;
  int duringSave = 0;  // kills that came while a save was running
  std::string fault;   // the first bad file found, if any
};

// Runs `cycle` in a child until it is killed, `kills` times, each after a
// random delay of up to twice the time of one cycle; after every kill
// `check` says what is wrong with the files ("" when nothing is).
KillReport KillWhileSaving(int kills, const std::function<void(LoopState&)>& cycle,
                           const std::function<std::string()>& check) {
  KillReport report;
  void* memory = ::mmap(nullptr, sizeof(LoopState), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    report.fault = "no shared memory";
    return report;
  }
  auto* state = new (memory) LoopState;

  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  constexpr int kTimedCycles = 5;
  for (int i = 0; i < kTimedCycles; ++i) cycle(*state);
  auto perCycle = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start) /
                  kTimedCycles;
  const long longest = std::max<long>(2 * perCycle.count(), 200);

  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<long> delay(0, longest);
  for (; report.kills < kills && report.fault.empty(); ++report.kills) {
    int ready[2];
    if (::pipe(ready) != 0) break;
    pid_t child = ::fork();
    if (child == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::close(ready[0]);
      char go = 'g';
      if (::write(ready[1], &go, 1) != 1) ::_exit(2);
      for (;;) cycle(*state);
    }
    ::close(ready[1]);
    char go = 0;
    bool started = ::read(ready[0], &go, 1) == 1;
    ::close(ready[0]);
    if (started) std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFSIGNALED(status)) report.fault = "the saving child ended by itself";
    if (state->saving.exchange(0) != 0) ++report.duringSave;
    if (report.fault.empty()) report.fault = check();
    if (!report.fault.empty())
      report.fault += " (kill " + std::to_string(report.kills + 1) + ", seed " +
                      std::to_string(seed) + ")";
  }
  state->~LoopState();
  ::munmap(memory, sizeof(LoopState));
  return report;
}

// The data file is one of the two contents, and nothing but the file and
// temporary files of cut-off saves is in the directory.
std::string CheckOneOf(const TempDir& dir, const std::string& name, const std::string& before,
                       const std::string& after) {
  if (!dir.Exists(name)) return name + " is missing";
  std::string bytes = dir.Read(name);
  if (bytes != before && bytes != after)
    return name + " holds " + std::to_string(bytes.size()) + " bytes of neither version";
  for (const std::string& entry : NamesIn(dir.path()))
    if (entry != name && !IsTemporaryName(entry)) return "a stray file " + entry;
  return "";
}

constexpr int kCardKills = 120;
constexpr int kSetKills = 100;
constexpr int kTextKills = 40;

// Most kills must land inside a save, or the test proves little.
void ExpectMostlyDuringSaves(const KillReport& report) {
  EXPECT_GE(report.duringSave, report.kills / 4)
      << report.duringSave << " of " << report.kills << " kills came during a save";
  std::printf("%d of %d kills came during a save\n", report.duringSave, report.kills);
}

// Writes `full` as the record file `name`, then kills `kills` times a loop
// that opens it into the table and saves the other of full and few in its
// place; after every kill the file must be one of the two whole. Returns the
// loop's cycle for a last save without a kill.
template <class Record, class Open, class Save>
std::function<void(LoopState&)> ExpectOldOrNewAfterKills(
    TempDir& dir, Ui& ui, DiskServices& disk, RecordTable<Record>& table,
    const std::string& name, const std::vector<Record>& full, const std::vector<Record>& few,
    int kills, Open open, Save save) {
  dir.Write(name, BytesOf(full));
  auto cycle = [&ui, &disk, &table, name, full, few, open, save](LoopState& state) {
    open(ui, disk, table, name);
    table.records = table.Count() == table.capacity ? few : full;
    table.MarkChanged();
    state.saving = 1;
    save(disk, table, name);
    state.saving = 0;
  };
  KillReport report = KillWhileSaving(kills, cycle, [&] {
    return CheckOneOf(dir, name, BytesOf(full), BytesOf(few));
  });
  EXPECT_EQ(report.fault, "");
  EXPECT_EQ(report.kills, kills);
  ExpectMostlyDuringSaves(report);
  return cycle;
}

TEST(CrashSafetyTest, CardFileIsOldOrNewAfterAKillAtAnyMoment) {
  TempDir dir;
  const std::string name = "TOPSBSBL.D87";
  test::MemoryScreen screen;
  DiskServices disk(dir.path());
  CardTable table;
  auto open = [](Ui& ui, DiskServices& d, CardTable& t, const std::string& n) {
    OpenCardFile(ui, d, t, n);
  };
  auto cycle = ExpectOldOrNewAfterKills(dir, screen.ui, disk, table, name,
                                        test::SomeCards(kCardCapacity, 1), test::SomeCards(7, 2),
                                        kCardKills, open, SaveCardFile);

  // The next program to take the directory's lock removes the temporary
  // files the kills left, then opens the file and saves it.
  disk.RemoveLeftoverTemporaries();
  LoopState last;
  cycle(last);
  EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{name});
}

TEST(CrashSafetyTest, SetFileIsOldOrNewAfterAKillAtAnyMoment) {
  TempDir dir;
  test::MemoryScreen screen;
  DiskServices disk(dir.path());
  SetTable table;
  ExpectOldOrNewAfterKills(dir, screen.ui, disk, table, "TOPSBSBL.SET",
                           test::SomeSets(kSetCapacity, 1), test::SomeSets(3, 2), kSetKills,
                           OpenSetFile, SaveSetFile);
}

TEST(CrashSafetyTest, SettingsFileIsOldOrNewAfterAKillAtAnyMoment) {
  TempDir dir;
  DiskServices disk(dir.path());
  UserDefinables first, second;
  UserSettings settings{"SWREPORT.004", "VIEW"};
  first.cardTypes.fill(FixedText("Baseball", kCardTypeWidth));
  second.cardTypes[0] = FixedText("Hockey", kCardTypeWidth);
  WriteSettingsFile(disk, second, settings);
  const std::string secondBytes = dir.Read(kSettingsFile);
  WriteSettingsFile(disk, first, settings);
  const std::string firstBytes = dir.Read(kSettingsFile);
  ASSERT_NE(firstBytes, secondBytes);

  auto cycle = [&](LoopState& state) {
    UserDefinables read;
    UserSettings readSettings;
    ReadSettingsFile(disk, read, readSettings);
    read.cardTypes = (read.cardTypes == first.cardTypes ? second : first).cardTypes;
    state.saving = 1;
    WriteSettingsFile(disk, read, readSettings);
    state.saving = 0;
  };
  KillReport report = KillWhileSaving(kTextKills, cycle, [&] {
    return CheckOneOf(dir, kSettingsFile, firstBytes, secondBytes);
  });
  EXPECT_EQ(report.fault, "");
  EXPECT_EQ(report.kills, kTextKills);
  ExpectMostlyDuringSaves(report);
}

}  // namespace
}  // namespace sw
