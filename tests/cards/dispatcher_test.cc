#include "cards/dispatcher.h"

#include <gtest/gtest.h>

#include "workspace/workspace_screen.h"
#include "cards/card_screen.h"
#include "platform/keys.h"
#include "text/convert.h"
#include "platform/failure.h"
#include "data/card_file.h"
#include "workspace/record_table.h"
#include "cards/card_workspace_fixture.h"
#include "records.h"
#include "test_program.h"

namespace sw {
namespace {

using test::TestProgram;



CardRecord Card(int number, int quantity, double high) {
  return test::Card(number, "Player", quantity, high);
}

std::vector<CardRecord> Cards(int count) {
  std::vector<CardRecord> cards;
  for (int i = 1; i <= count; ++i) cards.push_back(Card(i, 1, 2));
  return cards;
}

void OpenWorkspace(TestProgram& t, const std::vector<CardRecord>& cards) {
  test::OpenCards(t.program, t.dir, cards);
}

// A shell that notes what the screen said as it started.
struct NotingShell : Shell {
  // Keeps a reference, so the console must outlive the shell; the test declares its TestProgram
  // first.
  explicit NotingShell(Console& con) : con(con) {}
  int Run(const std::string& command) override {
    commands.push_back(command);
    // Read during the run, because the screen is drawn anew before Dispatch returns.
    hint = ScreenText(con, 2, 1, 47);
    return 0;
  }
  Console& con;
  std::vector<std::string> commands;
  std::string hint;
};

TEST(CardShellTest, SavesRunsTheShellAndComesBack) {
  TestProgram t;
  t.InstallDefaults();  // read again when the shell returns
  NotingShell shell(t.con);
  // Built by hand to take the noting shell, while sharing t's console, disk and sound.
  Program program({t.con, t.sound, t.printer, t.disk, shell}, "");
  test::OpenCards(program, t.dir, {Card(1, 1, 2)});

  // Raises the quantity from 1 to 2, so that there is a change to save.
  Dispatch(CardContextOf(program), "+");
  const AfterCommand after = Dispatch(CardContextOf(program), key::Alt('X'));

  EXPECT_EQ(shell.commands, std::vector<std::string>{""});
  EXPECT_EQ(shell.hint, "Typing \"exit [ENTER]\" returns you to STACKWISE.");
  EXPECT_EQ(t.dir.Read(test::kCardFileName), test::FileOf({Card(1, 2, 2)}));
  EXPECT_EQ(program.cards.Count(), 0);
  EXPECT_EQ(after, AfterCommand::kLeaveFile);
  EXPECT_EQ(t.Text(9, 5, 13), "[A]DD Card(s)");  // the screen came back
  EXPECT_EQ(t.Text(14, 27, 26), "    >>>> Quantity:    <<<<");
}

TEST(CardShellTest, RefusedWithTooLittleMemory) {
  TestProgram t;
  OpenWorkspace(t, Cards(2));
  // No key is queued, so the wait for one throws and the message can still be read on the screen.
  EXPECT_THROW(ShellToDos(CardContextOf(t.program), 59999), KeyScriptEnded);
  EXPECT_EQ(Trim(t.Row(24)), "Not enough memory for 'Shell to DOS'.  Press any key...");
  EXPECT_EQ(t.sound.Made(), std::vector<ToneEvent>({{550, 4}, {400, 4}}));

  t.Keys("x");
  // The same refusal again, now with a key to end the wait.
  EXPECT_EQ(ShellToDos(CardContextOf(t.program), 59999), AfterCommand::kStay);
  EXPECT_TRUE(t.shell.commands.empty());
  EXPECT_EQ(t.program.cards.Count(), 2);
  EXPECT_NE(t.Row(24).find("[ALT+L] = Load UDs"), std::string::npos);
}

}  // namespace
}  // namespace sw
