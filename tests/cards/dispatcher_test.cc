#include "cards/dispatcher.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cards/workspace_screen.h"
#include "console/convert.h"
#include "console/failure.h"
#include "data/card_file.h"
#include "test_program.h"

namespace sw {
namespace {

using test::TestProgram;

const std::vector<ToneEvent> kClick = {{200, 0.05}};
const std::vector<ToneEvent> kRefuse = {{400, 1}, {100, 2}};
const char* kFileName = "TOPSBSBL.D87";

std::string Alt(char letter) { return ExtendedKey(AltScanCode(letter)); }

CardRecord Card(int number, int quantity, double high) {
  CardRecord card;
  card.manufacturer = FixedText("TOPPS", 12);
  card.number = static_cast<int16_t>(number);
  card.lastName = FixedText("Player", 16);
  card.quantity = static_cast<int16_t>(quantity);
  card.highValue = high;
  return card;
}

std::string FileOf(const std::vector<CardRecord>& cards) {
  std::string bytes;
  for (const auto& card : cards) {
    auto record = card.Encode();
    bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
  }
  return bytes;
}

std::vector<CardRecord> Cards(int count) {
  std::vector<CardRecord> cards;
  for (int i = 1; i <= count; ++i) cards.push_back(Card(i, 1, 2));
  return cards;
}

// The card workspace on a file of these cards, drawn as the entry draws it,
// with no tone made yet.
void OpenWorkspace(Program& p, const test::TempDir& dir, const std::vector<CardRecord>& cards) {
  p.selection.cardType = "BASEBALL";
  p.selection.manufacturer = FixedText("TOPPS", 12);
  p.selection.year = "1987";
  p.selection.fileName = kFileName;
  dir.Write(kFileName, FileOf(cards));
  DrawMenu(p);
  DrawCardPanel(p);
  ShowFileTitle(p);
  OpenCardFile(p.ui, p.disk, p.cards, kFileName);
  if (p.cards.Count() > 0) ShowCard(p, 1, p.cards.Count());
  DrawHelpLine(p);
  p.sound.ForgetMade();
}

void OpenWorkspace(TestProgram& t, const std::vector<CardRecord>& cards) {
  OpenWorkspace(t.program, t.dir, cards);
}

TEST(CardDispatchTest, NavigationMovesTheCardPointerAndLeavesTheWrapToTheLoop) {
  struct Case {
    std::string key;
    int count, start, expected;
    bool moves;
  } cases[] = {
      {ExtendedKey(scan::Down), 3, 3, 4, true},   {ExtendedKey(scan::Up), 3, 1, 0, true},
      {ExtendedKey(scan::PgDn), 9, 1, 1, false},  {ExtendedKey(scan::PgUp), 9, 5, 5, false},
      {ExtendedKey(scan::PgDn), 10, 1, 11, true}, {ExtendedKey(scan::PgUp), 50, 45, 35, true},
      {ExtendedKey(scan::Home), 5, 4, 1, true},   {ExtendedKey(scan::End), 5, 2, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key[1]) + " from " + std::to_string(c.start) + " of " +
                 std::to_string(c.count));
    TestProgram t;
    OpenWorkspace(t, Cards(c.count));
    t.program.cards.current = c.start;
    ScreenMemory before = t.con.Memory();
    Dispatch(t.program, c.key);
    EXPECT_EQ(t.program.cards.current, c.expected);
    EXPECT_EQ(t.program.flags.redisplay, c.moves);
    EXPECT_EQ(t.sound.Made(), c.moves ? kClick : std::vector<ToneEvent>{});
    EXPECT_EQ(t.con.Memory(), before);
    EXPECT_FALSE(t.program.cards.changed);
  }
}

TEST(CardDispatchTest, QuantityKeysWrapAndTotalFollows) {
  struct Case {
    std::string key;
    int quantity, expected;
    const char* total;  // card 2 adds 3 x 10.00
  } cases[] = {
      {"+", 99, 0, "30.00   "},
      {"+", 98, 99, "277.50  "},
      {"+", 5, 6, "45.00   "},
      {"-", 0, 99, "277.50  "},
      {"-", 5, 4, "40.00   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " on " + std::to_string(c.quantity));
    TestProgram t;
    OpenWorkspace(t, {Card(1, c.quantity, 2.5), Card(2, 3, 10)});
    Dispatch(t.program, c.key);
    EXPECT_EQ(t.program.cards.At(1).quantity, c.expected);
    EXPECT_DOUBLE_EQ(t.program.cards.totalValue, 30 + c.expected * 2.5);
    EXPECT_EQ(t.Text(13, 69, 8), c.total);
    EXPECT_TRUE(t.program.cards.changed);
    EXPECT_TRUE(t.program.flags.redisplay);
    EXPECT_EQ(t.sound.Made(), kClick);
  }
}

TEST(CardDispatchTest, SoundSwitchSilencesNavigationButNotTheQuantityClick) {
  TestProgram t("/S");
  OpenWorkspace(t, Cards(3));
  Dispatch(t.program, ExtendedKey(scan::Down));
  EXPECT_EQ(t.program.cards.current, 2);
  EXPECT_TRUE(t.sound.Made().empty());
  Dispatch(t.program, "+");
  Dispatch(t.program, "-");
  EXPECT_EQ(t.sound.Made(), std::vector<ToneEvent>({{200, 0.05}, {200, 0.05}}));
}

TEST(CardDispatchTest, KeysWithoutACommandOnlyBeep) {
  for (std::string key : {std::string("Z"), std::string("1"), ExtendedKey(scan::F1), Alt('Z')}) {
    TestProgram t;
    OpenWorkspace(t, Cards(3));
    ScreenMemory before = t.con.Memory();
    Dispatch(t.program, key);
    EXPECT_EQ(t.sound.Made(), kRefuse);
    EXPECT_EQ(t.con.Memory(), before);
    EXPECT_FALSE(t.program.flags.redisplay || t.program.flags.reentry);
  }
}

TEST(CardDispatchTest, AddIsRefusedInAFullFile) {
  TestProgram t;
  OpenWorkspace(t, Cards(kCardCapacity));
  Dispatch(t.program, "A");
  EXPECT_EQ(t.sound.Made(), kRefuse);
  EXPECT_EQ(t.program.cards.Count(), kCardCapacity);
}

TEST(CardQuitTest, WindowRefusesOtherKeysAndStays) {
  TestProgram t;
  OpenWorkspace(t, Cards(3));
  t.Keys("X{F1}");
  EXPECT_THROW(Dispatch(t.program, "Q"), KeyScriptEnded);
  EXPECT_EQ(t.Text(12, 16, 15), "\xB4 QUIT to DOS \xC3");
  EXPECT_EQ(t.Text(13, 18, 45), "[Y] - Yes, I want to leave this fine program.");
  EXPECT_EQ(t.Text(14, 18, 36), "[N] - No, I hit that key by mistake.");
  EXPECT_EQ(t.Attr(13, 18), Attribute(14, 5));
  const auto& tones = t.sound.Made();
  ASSERT_EQ(tones.size(), 161u + 4u);  // 800 Hz to 2400 Hz, then two refusals
  EXPECT_EQ(tones.front(), (ToneEvent{800, 0.05}));
  EXPECT_EQ(tones[160], (ToneEvent{2400, 0.05}));
  EXPECT_EQ(std::vector<ToneEvent>(tones.end() - 2, tones.end()), kRefuse);
}

TEST(CardQuitTest, NoRestoresTheScreenExactly) {
  for (std::string key : {"Q", "\x1b"}) {
    TestProgram t("/S");
    OpenWorkspace(t, Cards(3));
    ScreenMemory before = t.con.Memory();
    t.Keys("n");
    Dispatch(t.program, key);
    EXPECT_EQ(t.con.Memory(), before);
    EXPECT_TRUE(t.sound.Made().empty());  // no rising tones with /S
    EXPECT_EQ(t.dir.Read(kFileName), FileOf(Cards(3)));
  }
}

TEST(CardQuitTest, YesAndAltQSaveAndEndTheProgram) {
  for (bool ask : {true, false}) {
    SCOPED_TRACE(ask ? "QUIT" : "ALT+Q");
    TestProgram t;
    OpenWorkspace(t, {Card(1, 1, 2), Card(2, 5, 3)});
    Dispatch(t.program, ExtendedKey(scan::Down));
    Dispatch(t.program, "+");
    t.Keys("y");
    try {
      Dispatch(t.program, ask ? "Q" : Alt('Q'));
      ADD_FAILURE() << "the program went on";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status(), 0);
    }
    EXPECT_EQ(t.dir.Read(kFileName), FileOf({Card(1, 1, 2), Card(2, 6, 3)}));
    EXPECT_TRUE(t.dir.Temporaries().empty());
    EXPECT_EQ(t.backend.KeysLeft(), ask ? 0u : 1u);
    EXPECT_EQ(t.con.Foreground(), 7);
    EXPECT_EQ(t.con.Background(), 0);
  }
}

// A shell that moves elsewhere and notes what the screen said as it started.
struct WanderingShell : Shell {
  explicit WanderingShell(Console& con) : con(con) {}
  int Run(const std::string& command) override {
    commands.push_back(command);
    hint = ScreenText(con, 2, 1, 47);
    std::filesystem::current_path("/");
    return 0;
  }
  Console& con;
  std::vector<std::string> commands;
  std::string hint;
};

TEST(CardShellTest, SavesRunsTheShellAndComesBackToTheSameDirectory) {
  TestProgram t;
  t.InstallDefaults();  // read again when the shell returns
  WanderingShell shell(t.con);
  Program program({t.con, t.sound, t.printer, t.disk, shell}, "");
  OpenWorkspace(program, t.dir, {Card(1, 1, 2)});
  std::filesystem::path directory = std::filesystem::current_path();

  Dispatch(program, "+");
  Dispatch(program, Alt('X'));

  EXPECT_EQ(shell.commands, std::vector<std::string>{""});
  EXPECT_EQ(shell.hint, "Typing \"exit [ENTER]\" returns you to STACKWISE.");
  EXPECT_EQ(std::filesystem::current_path(), directory);
  EXPECT_EQ(t.dir.Read(kFileName), FileOf({Card(1, 2, 2)}));
  EXPECT_EQ(program.cards.Count(), 0);
  EXPECT_TRUE(program.flags.reentry);
  EXPECT_EQ(t.Text(9, 5, 13), "[A]DD Card(s)");  // the screen came back
  EXPECT_EQ(t.Text(14, 27, 26), "    >>>> Quantity:    <<<<");
}

TEST(CardShellTest, RefusedWithTooLittleMemory) {
  TestProgram t;
  OpenWorkspace(t, Cards(2));
  EXPECT_THROW(ShellToDos(t.program, 59999), KeyScriptEnded);
  EXPECT_EQ(Trim(t.Row(24)), "Not enough memory for 'Shell to DOS'.  Press any key...");
  EXPECT_EQ(t.sound.Made(), std::vector<ToneEvent>({{550, 4}, {400, 4}}));

  t.Keys("x");
  ShellToDos(t.program, 59999);
  EXPECT_TRUE(t.shell.commands.empty());
  EXPECT_FALSE(t.program.flags.reentry);
  EXPECT_EQ(t.program.cards.Count(), 2);
  EXPECT_NE(t.Row(24).find("[ALT+L] = Load UDs"), std::string::npos);
}

}  // namespace
}  // namespace sw
