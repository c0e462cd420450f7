// A collection can hold things that are not regular files where the program
// expects its own: a link planted as a data, settings, report or temporary
// file, a directory, a pipe. Nothing is ever written through them, and each
// is refused with its name and what it is.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <sstream>

#include "app/main_flow.h"
#include "data/card_file.h"
#include "data/record_file.h"
#include "data/userdefs_file.h"
#include "interchange/commands.h"
#include "reliability/reliability_fixture.h"
#include "test_program.h"
#include "widgets/confirm_create.h"

namespace sw {
namespace {

using test::BytesOf;
using test::TempDir;
using test::TestProgram;

constexpr const char* kTargetBytes = "the user's own file, outside the collection";

struct Planted {
  TempDir dir;
  TempDir outside;
  DiskServices disk{dir.path()};
  std::vector<int> codes;
  Planted() {
    outside.Write("target", kTargetBytes);
    disk.SetFailureHandler([this](int code) {
      codes.push_back(code);
      throw Failure(code);
    });
  }
  void Link(const std::string& name) const {
    ASSERT_EQ(::symlink(outside.File("target").c_str(), dir.File(name).c_str()), 0);
  }
  void ExpectRefused(const std::string& name, const std::string& reason) const {
    EXPECT_EQ(codes, std::vector<int>{kPermissionDenied});
    EXPECT_EQ(disk.LastProblem().name, name);
    EXPECT_EQ(disk.LastProblem().reason, reason);
    EXPECT_EQ(outside.Read("target"), kTargetBytes);
  }
};

TEST(PlantedFilesTest, LinksAsTheFilesTheProgramWritesAreRefusedNotWrittenThrough) {
  const std::string link = "not a regular file (a symbolic link)";
  struct Case {
    const char* name;
    std::function<void(DiskServices&)> use;
  } cases[] = {
      {"TOPSBSBL.D87", [](DiskServices& d) { d.OpenRecordFile("TOPSBSBL.D87", 1, 80); }},
      {"SW_USER.DAT", [](DiskServices& d) { d.WriteTextFile("SW_USER.DAT", {"x"}); }},
      {"SW_USER.DAT", [](DiskServices& d) { d.ReadTextFile("SW_USER.DAT"); }},
      {"SWREPORT.DAT", [](DiskServices& d) { d.AppendTextFile("SWREPORT.DAT", {"x"}); }},
      {"SWREPORT.001", [](DiskServices& d) { d.WriteTextBytes("SWREPORT.001", "x\r\n", Durability::kUnflushed); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Planted t;
    t.Link(c.name);
    EXPECT_THROW(c.use(t.disk), Failure);
    t.ExpectRefused(c.name, link);
    EXPECT_FALSE(t.disk.FileExists(c.name));
    EXPECT_TRUE(t.disk.NameTaken(c.name));
  }
}

TEST(PlantedFilesTest, DirectoriesAndPipesAsDataFilesAreRefusedByWhatTheyAre) {
  for (bool pipe : {false, true}) {
    Planted t;
    const std::string path = t.dir.File("TOPSBSBL.D87");
    ASSERT_EQ(pipe ? ::mkfifo(path.c_str(), 0644) : ::mkdir(path.c_str(), 0755), 0);
    EXPECT_THROW(t.disk.OpenRecordFile("TOPSBSBL.D87", 1, 80), Failure);
    t.ExpectRefused("TOPSBSBL.D87",
                    pipe ? "not a regular file (a pipe)" : "not a regular file (a directory)");
  }
}

// Runs `what` in a child and gives its exit status; -1 when it has not
// ended within five seconds (it waits on a pipe), and the child is killed.
int StatusWithinFiveSeconds(const std::function<int()>& what) {
  pid_t child = ::fork();
  if (child == 0) ::_exit(what());
  for (int tick = 0; tick < 500; ++tick) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    ::usleep(10000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return -1;
}

// A pipe (or a device) in place of a file the program reads is refused at
// once, by its kind: nothing waits for a writer that never comes, and
// nothing reads a device without end.
TEST(PlantedFilesTest, PipesAndDevicesInPlaceOfWhatIsReadAreRefusedWithoutWaiting) {
  struct Case {
    const char* what;
    const char* planted;  // a pipe of this name in the collection
    std::vector<std::string> args;
    int status;
    const char* said;
  } cases[] = {
      {"the value history", "SWVALUE.CSV", {"history"}, 1, "SWVALUE.CSV: not a regular file"},
      {"the value history checked", "SWVALUE.CSV", {"check"}, 1, "not a regular file"},
      {"the history of a reprice", "SWVALUE.CSV", {"reprice", "@"}, 0, "SWVALUE.CSV"},
      {"a price list", "LIST.CSV", {"reprice", "LIST.CSV"}, 1, "not a regular file (a pipe)"},
      {"a table", "LIST.CSV", {"import", "LIST.CSV"}, 1, "not a regular file (a pipe)"},
      {"a device as a table", nullptr, {"import", "/dev/zero"}, 1, "not a regular file (a device)"},
      {"the settings", "SW_USER.DAT", {"export"}, 1, "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t;
    t.InstallDefaults();
    t.dir.Write("TOPSBSBL.D87", BytesOf(test::SomeCards(2, 1)));
    t.dir.Write("PRICES.CSV", "card_type,manufacturer,year,card_number,low_price,high_price\r\nBaseball,TOPPS,1987,1,5.00,9.99\r\n");
    if (c.planted) {
      std::filesystem::remove(t.dir.File(c.planted));
      ASSERT_EQ(::mkfifo(t.dir.File(c.planted).c_str(), 0644), 0);
    }
    std::vector<std::string> args = c.args;
    for (std::string& arg : args) {
      if (arg == "@") arg = t.dir.File("PRICES.CSV");
      else if (arg == "LIST.CSV") arg = t.dir.File(arg);
    }
    EXPECT_EQ(StatusWithinFiveSeconds([&] {
                std::ostringstream out, err;
                int status = interchange::RunCommand(args, {t.dir.path(), out, err});
                const std::string words = out.str() + err.str();
                const bool said = words.find(c.said) != std::string::npos;
                if (!said) std::fprintf(stderr, "said: %s\n", words.c_str());
                return status == c.status && said ? 0 : 10 + status;
              }),
              0);
  }
}

// A directory where a data file should be is not missing: it is not offered
// for creation, and its open says what it is.
TEST(PlantedFilesTest, ADirectoryAsADataFileIsNotOfferedForCreation) {
  TestProgram t;
  ASSERT_EQ(::mkdir(t.dir.File("TOPSBSBL.D87").c_str(), 0755), 0);
  t.Keys("N");
  EXPECT_TRUE(FileExistsOrMayBeCreated(t.program.ui, t.disk, "TOPSBSBL.D87"));
  EXPECT_EQ(t.backend.KeysLeft(), 1u);
  EXPECT_EQ(Trim(t.Row(24)), "");
}

// The old fixed temporary names planted as links: the saves write fresh
// files of their own, and the planted names and their targets stay as they
// were.
TEST(PlantedFilesTest, PlantedTemporaryNamesAreNeverWrittenThrough) {
  Planted t;
  for (const char* name : {"SWFILES.TMP", ".SWTEXT.TMP"}) t.Link(name);
  t.dir.Write("TOPSBSBL.D87", BytesOf(test::SomeCards(3, 1)));
  t.disk.OpenRecordFile("TOPSBSBL.D87", 1, kCardRecordBytes);
  const auto cards = test::SomeCards(2, 5);
  SaveThroughTemporaryFile(t.disk, [&] {
    std::vector<uint8_t> bytes;
    for (const auto& card : cards) {
      auto record = card.Encode();
      bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
  }(), kCardRecordBytes, "TOPSBSBL.D87");
  t.disk.WriteTextFile("SW_USER.DAT", {"line"});
  EXPECT_EQ(t.dir.Read("TOPSBSBL.D87"), BytesOf(cards));
  EXPECT_EQ(t.dir.Read("SW_USER.DAT"), "line\r\n");
  EXPECT_EQ(t.outside.Read("target"), kTargetBytes);
  EXPECT_TRUE(t.dir.Temporaries().empty());
  EXPECT_TRUE(t.codes.empty());
}

// In the program: a linked data file chosen in the selection is refused on
// row 24 with its name and what it is, and after a key the selection starts
// again.
TEST(PlantedFilesTest, ALinkedDataFileIsRefusedAndTheSelectionStartsAgain) {
  for (bool key : {false, true}) {
    SCOPED_TRACE(key ? "key pressed" : "at the message");
    TestProgram t;
    t.InstallDefaults();
    TempDir outside;
    outside.Write("target", kTargetBytes);
    ASSERT_EQ(::symlink(outside.File("target").c_str(), t.dir.File("TOPSBSBL.D87").c_str()), 0);
    int selections = 0;
    t.program.selectDataFile = [&](Program& p) {
      if (++selections == 2) throw ProgramEnd(0);
      p.selection.cardType = "BASEBALL";
      p.selection.cardTypeCode = "BSBL";
      p.selection.manufacturer = FixedText("TOPPS", 12);
      p.selection.year = "1987";
      p.selection.fileName = "TOPSBSBL.D87";
    };
    t.Keys(key ? "  " : " ");  // past the title, then the key for the refusal
    EXPECT_EQ(RunProgram(t.program), 0);
    EXPECT_EQ(selections, key ? 2 : 1);
    if (!key) {
      EXPECT_EQ(Trim(t.Row(24)),
                "Cannot open TOPSBSBL.D87: not a regular file (a symbolic link)!  Any key...");
    }
    EXPECT_EQ(outside.Read("target"), kTargetBytes);
  }
}

// Why a data file cannot be opened, in words, on row 24; and a start-up
// where USERDEF1.DAT is a directory says so instead of "missing".
TEST(PlantedFilesTest, RefusalsNameTheFileAndTheReason) {
  struct Case {
    int error;
    const char* words;
  } cases[] = {{EACCES, "permission denied"}, {EROFS, "read-only"}, {ELOOP, "not a regular file (a symbolic link)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    TestProgram t;
    t.InstallDefaults();
    t.program.selectDataFile = [](Program& p) {
      p.selection.cardType = "BASEBALL";
      p.selection.cardTypeCode = "BSBL";
      p.selection.year = "1987";
      p.selection.fileName = "TOPSBSBL.D87";
    };
    t.disk.SetFaultHook([&](const std::string& op, const std::string& name) {
      return op == "open" && name == "TOPSBSBL.D87" ? c.error : 0;
    });
    t.Keys(" ");
    EXPECT_EQ(RunProgram(t.program), 0);  // the keys end at the message
    EXPECT_EQ(Trim(t.Row(24)), std::string("Cannot open TOPSBSBL.D87: ") + c.words + "!  Any key...");
  }
  TestProgram t;
  t.InstallDefaults();
  std::filesystem::remove(t.dir.File("USERDEF1.DAT"));
  ASSERT_EQ(::mkdir(t.dir.File("USERDEF1.DAT").c_str(), 0755), 0);
  std::string farewell;
  EXPECT_EQ(RunProgram(t.program, &farewell), 1);
  EXPECT_EQ(farewell, "USERDEF1.DAT cannot be read: not a regular file (a directory)!");
}

}  // namespace
}  // namespace sw
