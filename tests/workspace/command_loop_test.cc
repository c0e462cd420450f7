// The engine's commands, run once in each workspace: navigation, the
// quantity keys, keys without a command, ADD in a full file, QUIT and
// leaving an empty file.
#include "workspace/command_loop.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/main_flow.h"
#include "data/value_history.h"
#include "cards/card_screen.h"
#include "cards/dispatcher.h"
#include "platform/failure.h"
#include "cards/card_workspace_fixture.h"
#include "records.h"
#include "sets/sets_fixture.h"
#include "sets/sets_workspace.h"
#include "test_program.h"

namespace sw {
namespace {

using test::TestProgram;

// Made once for a move and once for a quantity change.
const std::vector<ToneEvent> kClick = {{200, 0.05}};
// A refusal is two tones, so a count of tones rises by two for each refused key.
const std::vector<ToneEvent> kRefuse = {{400, 1}, {100, 2}};

// How each workspace is opened, driven and looked at.
template <class Record>
struct Workspace;

// The tests reach a workspace only through these static members, so a further one needs a
// specialization with the same names and a place in RecordTypes. Key runs a single command and
// hands back what the loop is to do next; the loop itself is not run.
template <>
struct Workspace<CardRecord> {
  static constexpr const char* kFile = test::kCardFileName;
  static constexpr bool kQuantityWritesAtOnce = false;  // kept for the save
  static const WorkspaceRules& Rules() { return kCardWorkspaceRules; }
  // By default a record is one copy at 2.00, the figures behind the 3 copies and 600 cents in the
  // history tests.
  static CardRecord Make(int n, int quantity = 1, double high = 2) {
    return test::Card(n, "Player", quantity, high);
  }
  static void Open(TestProgram& t, const std::vector<CardRecord>& cards) {
    test::OpenCards(t.program, t.dir, cards);
  }
  static CardTable& Table(TestProgram& t) { return t.program.cards; }
  static AfterCommand Key(TestProgram& t, const std::string& key) {
    return Dispatch(CardContextOf(t.program), key);
  }
  static void Show(Program& p) { ShowCurrentCard(CardContextOf(p)); }
  // What tells the record on screen: the card number.
  static std::string Shown(const TestProgram& t) { return t.Text(11, 36, 3); }
  // Padded to three places, the width that Shown reads.
  static std::string MarkOf(int n) { return Picture(n, "###"); }
  static std::string QuantityShown(const TestProgram& t) { return t.Text(14, 46, 2); }
  static void Select(Program& p) {
    // Stands in for the choices made at the selection when the main flow is run; fields not named
    // here go back to their defaults.
    p.selection = {.cardType = "BASEBALL", .cardTypeCode = "BSBL",
                   .manufacturer = FixedText("TOPPS", 12), .year = "1987", .fileName = kFile};
  }
};

// Sets are told apart by year: record n is the set of 1960 + n, so the first one shows 1961.
template <>
struct Workspace<SetRecord> {
  static constexpr const char* kFile = "TOPSBSBL.SET";
  static constexpr bool kQuantityWritesAtOnce = true;  // on disk before any save
  static const WorkspaceRules& Rules() { return kSetsWorkspaceRules; }
  static SetRecord Make(int n, int quantity = 1, double high = 2) {
    return test::MakeSet(std::to_string(1960 + n), quantity, high);
  }
  static void Open(TestProgram& t, const std::vector<SetRecord>& sets) { test::OpenSets(t, sets); }
  static SetTable& Table(TestProgram& t) { return t.program.sets; }
  static AfterCommand Key(TestProgram& t, const std::string& key) {
    const AfterCommand after = RunSetCommand(SetContextOf(t.program), key);
    // No command sent through here may ask to leave the file. EXPECT notes the failure and the
    // caller still gets the result.
    EXPECT_NE(after, AfterCommand::kLeaveFile);
    return after;
  }
  static void Show(Program& p) { ShowCurrentSet(SetContextOf(p)); }
  static std::string Shown(const TestProgram& t) { return t.Text(12, 37, 4); }
  static std::string MarkOf(int n) { return std::to_string(1960 + n); }
  static std::string QuantityShown(const TestProgram& t) { return t.Text(16, 48, 2); }
  static void Select(Program& p) {
    // A set file is marked by the year entry SETs together with isSetFile; card type and maker are
    // the same as for the cards.
    p.selection = {.cardType = "BASEBALL", .cardTypeCode = "BSBL",
                   .manufacturer = FixedText("TOPPS", 12), .year = "SETs", .fileName = kFile,
                   .isSetFile = true};
  }
};

template <class Record>
class CommandLoopTest : public ::testing::Test {
 protected:
  using W = Workspace<Record>;
  static std::vector<Record> Records(int count) {
    std::vector<Record> records;
    // Record n stands at position n, so MarkOf(position) tells which record must be on screen.
    for (int n = 1; n <= count; ++n) records.push_back(W::Make(n));
    return records;
  }
  // What the loop does after the command: wrap the position and show it.
  static void Redisplay(TestProgram& t, AfterCommand after) {
    if (after != AfterCommand::kRedisplay) return;
    // A command may leave current outside 1 to the count, for example 4 of 3, so it has to be
    // wrapped before the record is looked up and drawn.
    WrapCurrent(W::Table(t));
    W::Show(t.program);
  }
};

using RecordTypes = ::testing::Types<CardRecord, SetRecord>;
// Each TYPED_TEST below runs once for the cards and once for the sets. The fixture is a template,
// so its members need this-> and each body names W again.
TYPED_TEST_SUITE(CommandLoopTest, RecordTypes);

// moved is the position straight after the command, shown the one after wrapping. A page is 10
// records, and with only 9 in the file the key neither moves nor sounds. From 5 of 10 {PGDN} goes
// to 15 and comes back to 15 - 10 = 5; from 3 of 12 {PGUP} goes to -7 and comes back to -7 + 12 =
// 5.
TYPED_TEST(CommandLoopTest, NavigationMovesThePointerAndTheLoopWrapsIt) {
  using W = Workspace<TypeParam>;
  struct Case {
    std::string key;
    int count, start, moved, shown;
    bool moves;
  } cases[] = {
      {ExtendedKey(scan::Down), 3, 3, 4, 1, true},    {ExtendedKey(scan::Up), 3, 1, 0, 3, true},
      {ExtendedKey(scan::PgDn), 9, 1, 1, 1, false},   {ExtendedKey(scan::PgUp), 9, 5, 5, 5, false},
      {ExtendedKey(scan::PgDn), 10, 1, 11, 1, true},  {ExtendedKey(scan::PgDn), 10, 5, 15, 5, true},
      {ExtendedKey(scan::PgUp), 50, 45, 35, 35, true}, {ExtendedKey(scan::PgUp), 12, 3, -7, 5, true},
      {ExtendedKey(scan::Home), 5, 4, 1, 1, true},    {ExtendedKey(scan::End), 5, 2, 5, 5, true},
  };
  for (const Case& c : cases) {
    // The second character of an extended key is its scan code, printed as a number to name the
    // failing case.
    SCOPED_TRACE(std::to_string(c.key[1]) + " from " + std::to_string(c.start) + " of " +
                 std::to_string(c.count));
    TestProgram t;
    W::Open(t, this->Records(c.count));
    W::Table(t).current = c.start;
    ScreenMemory before = t.con.Memory();
    const AfterCommand after = W::Key(t, c.key);
    EXPECT_EQ(W::Table(t).current, c.moved);
    EXPECT_EQ(after == AfterCommand::kRedisplay, c.moves);
    EXPECT_EQ(t.sound.Made(), c.moves ? kClick : std::vector<ToneEvent>{});
    EXPECT_EQ(t.con.Memory(), before);  // the loop shows the record
    EXPECT_FALSE(W::Table(t).changed);
    this->Redisplay(t, after);
    EXPECT_EQ(W::Table(t).current, c.shown);
    if (c.moves) {
      // The two blanks catch a digit left behind by a longer number.
      const std::string position = BareNumber(c.shown) + "  ";
      EXPECT_EQ(t.Text(11, 69, static_cast<int>(position.size())), position);
      EXPECT_EQ(W::Shown(t), W::MarkOf(c.shown));
    }
  }
}

// The quantity runs from 0 to 99 and wraps at both ends. The total is 2.50 times the quantity plus
// the 30.00 of record 2: 98 goes to 99 and gives 247.50 + 30 = 277.50, while 99 goes to 0 and
// leaves 30.00.
TYPED_TEST(CommandLoopTest, QuantityKeysWrapAndTotalFollows) {
  using W = Workspace<TypeParam>;
  struct Case {
    std::string key;
    int quantity, expected;
    const char* total;  // record 2 adds 3 x 10.00
  } cases[] = {
      {"+", 99, 0, "30.00   "}, {"+", 98, 99, "277.50  "}, {"+", 5, 6, "45.00   "},
      {"-", 0, 99, "277.50  "},
      {"-", 5, 4, "40.00   "},  {"-", 1, 0, "30.00   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " on " + std::to_string(c.quantity));
    TestProgram t;
    const std::vector<TypeParam> records = {W::Make(1, c.quantity, 2.5), W::Make(2, 3, 10)};
    W::Open(t, records);
    const AfterCommand after = W::Key(t, c.key);
    EXPECT_EQ(W::Table(t).At(1).quantity, c.expected);
    EXPECT_DOUBLE_EQ(W::Table(t).totalValue, 30 + c.expected * 2.5);
    // Read before Redisplay, so the command has to write the total itself; the quantity's own
    // cells are checked only once the record has been shown again.
    EXPECT_EQ(t.Text(13, 69, 8), c.total);
    EXPECT_EQ(after, AfterCommand::kRedisplay);
    EXPECT_EQ(t.sound.Made(), kClick);
    // The sets write the record at once; the cards keep it for the save.
    std::vector<TypeParam> inFile = records;
    if (W::kQuantityWritesAtOnce) inFile[0].quantity = static_cast<int16_t>(c.expected);
    EXPECT_EQ(t.dir.Read(W::kFile), test::FileOf(inFile));
    // changed stands for edits the file does not hold yet, so it stays false where the record was
    // written at once.
    EXPECT_EQ(W::Table(t).changed, !W::kQuantityWritesAtOnce);
    this->Redisplay(t, after);
    EXPECT_EQ(W::QuantityShown(t), Picture(c.expected, "##"));
  }
}

TYPED_TEST(CommandLoopTest, SoundSwitchSilencesNavigationButNotTheQuantityClick) {
  using W = Workspace<TypeParam>;
  TestProgram t("/S");
  W::Open(t, this->Records(3));
  W::Key(t, ExtendedKey(scan::Down));
  EXPECT_EQ(W::Table(t).current, 2);
  EXPECT_TRUE(t.sound.Made().empty());
  W::Key(t, "+");
  W::Key(t, "-");
  // Exactly two clicks, one for each quantity key; the move before them added none.
  EXPECT_EQ(t.sound.Made(), std::vector<ToneEvent>({{200, 0.05}, {200, 0.05}}));
}

TYPED_TEST(CommandLoopTest, KeysWithoutACommandOnlyBeep) {
  using W = Workspace<TypeParam>;
  for (std::string key : {std::string("Z"), std::string("1"), ExtendedKey(scan::F1),
                          key::Alt('Z')}) {
    // A fresh program for each key, so the tones and the screen compared belong to that key alone.
    TestProgram t;
    W::Open(t, this->Records(3));
    ScreenMemory before = t.con.Memory();
    EXPECT_EQ(W::Key(t, key), AfterCommand::kStay);
    EXPECT_EQ(t.sound.Made(), kRefuse);
    EXPECT_EQ(t.con.Memory(), before);
  }
}

TYPED_TEST(CommandLoopTest, AddIsRefusedInAFullFile) {
  using W = Workspace<TypeParam>;
  TestProgram t;
  // Taken from the record kind, so the test follows the limit of either table.
  const int capacity = RecordKind<TypeParam>::kCapacity;
  W::Open(t, this->Records(capacity));
  W::Key(t, "A");
  EXPECT_EQ(t.sound.Made(), kRefuse);
  EXPECT_EQ(W::Table(t).Count(), capacity);

  // One record below the limit ADD opens its form.
  TestProgram room("/S");
  W::Open(room, this->Records(capacity - 1));
  // The form needs a key to be left by; with none in the script it would end in KeyScriptEnded.
  room.Keys("{ESC}");
  ScreenMemory before = room.con.Memory();
  W::Key(room, "A");
  EXPECT_TRUE(room.sound.Made().empty());
  // The change still shows after {ESC} has left the form, whereas N in the QUIT window puts back
  // every cell.
  EXPECT_NE(room.con.Memory(), before);
}

TYPED_TEST(CommandLoopTest, QuitWindowWaitsForYOrN) {
  using W = Workspace<TypeParam>;
  const QuitWindow& quit = W::Rules().quit;
  TestProgram t;
  W::Open(t, this->Records(3));
  // None of these keys answers the question, so the script runs out with the window open, and the
  // exception leaves it there to be read.
  t.Keys("X{ESC}{F1}");
  EXPECT_THROW(W::Key(t, "Q"), KeyScriptEnded);
  EXPECT_EQ(t.Text(quit.top, 16, 15), "\xB4 QUIT to DOS \xC3");
  EXPECT_EQ(t.Text(quit.top + 1, 18, 45), "[Y] - Yes, I want to leave this fine program.");
  EXPECT_EQ(t.Text(quit.top + 2, 18, 36), "[N] - No, I hit that key by mistake.");
  EXPECT_EQ(t.Attr(quit.top + 1, 18), Attribute(14, 5));
  // 800 Hz to 2400 Hz, then a refusal for each other key where they beep.
  const auto& tones = t.sound.Made();
  // Steps of 10 from 800 to 2400 make 1600 / 10 + 1 = 161 tones; three other keys at two tones
  // each add 6 where they are refused. A wrong count has to stop the test here, since the lines
  // below index into the vector.
  ASSERT_EQ(tones.size(), 161u + (quit.refusesOtherKeys ? 6u : 0u));
  EXPECT_EQ(tones.front(), (ToneEvent{800, 0.05}));
  EXPECT_EQ(tones[160], (ToneEvent{2400, 0.05}));
  if (quit.refusesOtherKeys) {
    EXPECT_EQ(std::vector<ToneEvent>(tones.end() - 2, tones.end()), kRefuse);
  }
}

TYPED_TEST(CommandLoopTest, NoRestoresTheScreenExactly) {
  using W = Workspace<TypeParam>;
  // The escape key asks the same question as Q.
  for (std::string key : {std::string("Q"), key::kEscape}) {
    TestProgram t("/S");
    W::Open(t, this->Records(3));
    ScreenMemory before = t.con.Memory();
    // A small letter answers as well as the capital shown in the window.
    t.Keys("n");
    W::Key(t, key);
    EXPECT_EQ(t.con.Memory(), before);
    EXPECT_TRUE(t.sound.Made().empty());  // no rising tones with /S
    EXPECT_EQ(t.dir.Read(W::kFile), test::FileOf(this->Records(3)));
  }
}

// Record 2 is raised or deleted, then the program is ended with the question or without it. The
// last y is queued both times: QUIT reads it, while ALT+Q asks nothing and leaves it, hence the
// one key left over.
TYPED_TEST(CommandLoopTest, YesAndAltQSaveAndEndTheProgram) {
  using W = Workspace<TypeParam>;
  struct Case {
    const char* name;
    std::string command;
    const char* keys;
  } changes[] = {{"quantity", "+", ""}, {"delete", "D", "y"}};
  for (const Case& change : changes) {
    for (bool ask : {true, false}) {
      SCOPED_TRACE(std::string(change.name) + (ask ? ", QUIT" : ", ALT+Q"));
      TestProgram t;
      W::Open(t, this->Records(3));
      W::Key(t, ExtendedKey(scan::Down));
      // The deletion asks for a y of its own, so its answer is queued before the command runs.
      t.Keys(change.keys);
      W::Key(t, change.command);
      // Copied before the quit, while the table holds exactly what should reach the file.
      const std::vector<TypeParam> expected = W::Table(t).records;
      t.Keys("y");
      try {
        W::Key(t, ask ? "Q" : key::Alt('Q'));
        // Reached only if the command returns; the end of the program has to arrive as a
        // ProgramEnd exception.
        ADD_FAILURE() << "the program went on";
      } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status(), 0);
      }
      EXPECT_EQ(t.dir.Read(W::kFile), test::FileOf(expected));
      EXPECT_TRUE(t.dir.Temporaries().empty());
      EXPECT_EQ(t.backend.KeysLeft(), ask ? 0u : 1u);
      EXPECT_EQ(t.con.Foreground(), 7);
      EXPECT_EQ(t.con.Background(), 0);
    }
  }
}

// The history as `stackwise history --record` starts it: a line with the
// file's present values.
template <class Record>
void StartHistory(TestProgram& t, const std::vector<Record>& records) {
  const std::string file = Workspace<Record>::kFile;
  // ASSERT_EQ needs the void return type and leaves only this helper; the test that called it goes
  // on.
  ASSERT_EQ(AppendValueHistory(t.dir.path(), {ValuesOfFile(WorkspaceContextOf(t.program), file, records)}, 1000).outcome,
            HistoryAppend::Outcome::kWritten);
}

// QUIT after the command's keys, answered with Y.
template <class Record>
void QuitAfter(TestProgram& t, const std::string& command) {
  using W = Workspace<Record>;
  // An empty command means quitting without a change.
  if (!command.empty()) W::Key(t, command);
  t.Keys("y");
  EXPECT_THROW(W::Key(t, "Q"), ProgramEnd);
}

// Three records of one copy at 2.00 make 3 copies and 600 cents; + gives one of them a second
// copy, for 4 copies and 800 cents. Without a change the line from StartHistory stays the only
// one.
TYPED_TEST(CommandLoopTest, QuittingAppendsAHistoryLineOnlyAfterAChange) {
  using W = Workspace<TypeParam>;
  for (std::string command : {"", "+"}) {
    SCOPED_TRACE(command.empty() ? "no change" : "a quantity raised");
    TestProgram t("/S");
    t.LoadDefaults();
    W::Open(t, this->Records(3));
    StartHistory(t, this->Records(3));
    QuitAfter<TypeParam>(t, command);
    ValueHistory history = ReadValueHistory(t.dir.path());
    ASSERT_EQ(history.lines.size(), command.empty() ? 1u : 2u);
    const FileValues& last = history.lines.back().values;
    EXPECT_EQ(last.file, W::kFile);
    EXPECT_EQ(last.cardType, "Baseball");
    EXPECT_EQ(last.records, 3);
    EXPECT_EQ(last.copies, command.empty() ? 3 : 4);
    EXPECT_EQ(last.highCents, command.empty() ? 600 : 800);
  }
}

TYPED_TEST(CommandLoopTest, AHistoryThatCannotBeWrittenIsSaidOnceAndTheSaveStands) {
  using W = Workspace<TypeParam>;
  TestProgram t("/S");
  t.LoadDefaults();
  W::Open(t, this->Records(3));
  // A directory of that name makes the write fail even for a user with full rights, which a
  // read-only file might not.
  std::filesystem::create_directory(t.dir.File("SWVALUE.CSV"));  // no file can be written there
  const std::string message = "SWVALUE.CSV not written: ";
  // Said on row 24, once a run.
  AppendLeftFiles(WorkspaceContextOf(t.program), {ValuesOfFile(WorkspaceContextOf(t.program), W::kFile, this->Records(2))}, true);
  // find counts from 0 and screen columns from 1, hence the + 1 in the attribute check.
  const size_t at = t.Row(24).find(message);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(t.Attr(24, static_cast<int>(at) + 1),
            Attribute(15, t.program.ui.Scheme().statusBackground));
  // The help line covers the message, so a second one would show as a difference in row 24.
  DrawHelpLine(ViewOf(t.program));
  const std::string help = t.Row(24);
  AppendLeftFiles(WorkspaceContextOf(t.program), {ValuesOfFile(WorkspaceContextOf(t.program), W::kFile, this->Records(1))}, true);
  EXPECT_EQ(t.Row(24), help);

  // A fresh run says it at QUIT, after the save.
  TestProgram q("/S");
  q.LoadDefaults();
  W::Open(q, this->Records(3));
  std::filesystem::create_directory(q.dir.File("SWVALUE.CSV"));
  std::string row24AtFarewell;
  // Row 24 is read inside the farewell because QUIT ends in an exception, and only here is it
  // certain what stood there at that moment.
  q.program.farewell = [&](Ui&) { row24AtFarewell = q.Row(24); };
  W::Key(q, ExtendedKey(scan::Down));
  QuitAfter<TypeParam>(q, "+");
  EXPECT_NE(row24AtFarewell.find(message), std::string::npos);
  std::vector<TypeParam> raised = this->Records(3);
  // Down went to the second record, index 1 in the vector, and + raised it from 1 to 2. The failed
  // history line must not cost that save.
  raised[1].quantity = 2;
  EXPECT_EQ(q.dir.Read(W::kFile), test::FileOf(raised));
}

// A new, empty file chosen at the selection and run through the main flow;
// the second selection ends the program.
template <class Record>
struct EmptyFileRun {
  using W = Workspace<Record>;
  TestProgram t{"/S"};
  int selections = 0;
  bool startupRowsAtReturn = false;

  // The hook set below holds this, so the object has to stay where it was built. The blank for the
  // title screen is queued ahead of the test's own keys.
  explicit EmptyFileRun(const char* keys) {
    t.InstallDefaults();
    t.Keys(" ");  // the title screen
    t.Keys(keys);
    t.program.selectDataFile = [this](Program& p) {
      // A second selection means the file has been left: the hook notes whether rows 2 to 23 are
      // back as they were at the start, then ends the program.
      if (++selections == 2) {
        startupRowsAtReturn = p.ui.SaveRows(2, 23) == p.startupRows;
        throw ProgramEnd(0);
      }
      W::Select(p);
    };
  }
  // RunProgram returns normally both when the hook ends the program and when the keys run out, so
  // the tests can look at the screen and the files afterwards.
  void Run() { RunProgram(t.program); }
};

// An empty file opens in the add form, and {ESC} there raises the question. x is no answer, so the
// question is still on row 24 when the keys run out; n goes back to the form without a second
// selection.
TYPED_TEST(CommandLoopTest, EscInTheAddFormOfAnEmptyFileAsksToLeaveIt) {
  EmptyFileRun<TypeParam> run("{ESC}x");
  run.Run();  // until the script ends
  EXPECT_EQ(run.t.Text(24, 27, 28), "Leave this empty file? (Y/N)");
  EXPECT_EQ(run.t.Attr(24, 27), Attribute(15, run.t.program.ui.Scheme().statusBackground));

  EmptyFileRun<TypeParam> no("{ESC}n");
  no.Run();
  EXPECT_EQ(no.t.Text(2, 5, 7), "\xB4 ADD \xC3");  // the add form again
  EXPECT_EQ(no.selections, 1);
  EXPECT_EQ(no.t.dir.Read(Workspace<TypeParam>::kFile), "");
}

// Still empty, the file is removed and the history gains a second line with 0 records. If a record
// has arrived meanwhile, the file stays with that record and the history keeps its one line.
TYPED_TEST(CommandLoopTest, LeavingAnEmptyFileRemovesItOnlyWhileItHoldsNoRecord) {
  using W = Workspace<TypeParam>;
  for (bool gainsRecord : {false, true}) {
    SCOPED_TRACE(gainsRecord ? "a record written meanwhile" : "still empty");
    EmptyFileRun<TypeParam> run("{ESC}Y");
    // The history knows the file with a record: its last line follows it.
    StartHistory(run.t, std::vector<TypeParam>{W::Make(1)});
    // Declared outside the if because the hook holds it by reference until Run has finished.
    const std::string record = test::FileOf(std::vector<TypeParam>{W::Make(1)});
    if (gainsRecord) {
      // A record arrives after the answer, before the file is left.
      run.t.disk.SetFaultHook([&run, &record](const std::string&, const std::string&) {
        if (run.t.backend.KeysLeft() == 0 && run.t.dir.Read(W::kFile).empty())
          run.t.dir.Write(W::kFile, record);
        return 0;
      });
    }
    run.Run();
    EXPECT_EQ(run.selections, 2);
    EXPECT_TRUE(run.startupRowsAtReturn);
    EXPECT_EQ(run.t.dir.Exists(W::kFile), gainsRecord);
    if (gainsRecord) {
      EXPECT_EQ(run.t.dir.Read(W::kFile), record);
    }
    ValueHistory history = ReadValueHistory(run.t.dir.path());
    // Asserted rather than expected, since back() below needs at least one line.
    ASSERT_EQ(history.lines.size(), gainsRecord ? 1u : 2u);
    EXPECT_EQ(history.lines.back().values.records, gainsRecord ? 1 : 0);
    EXPECT_TRUE(gainsRecord || history.lines.back().values.IsEmpty());
  }
}

}  // namespace
}  // namespace sw
