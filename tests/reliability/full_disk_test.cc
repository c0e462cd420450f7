// Saves and reports on a disk that fills up. Where the machine lets the test
// mount a tmpfs of 64 KiB over its directory, the disk really fills (filler
// files take every free page at the moment the save starts writing); the
// same failures also come through the failing DiskServices everywhere.
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "app/error_handler.h"
#include "app/main_flow.h"
#include "text/convert.h"
#include "data/report_file.h"
#include "reliability/reliability_fixture.h"
#include "reports/report_screen.h"
#include "reports/report_search.h"
#include "sets/sets_workspace.h"
#include "test_program.h"

namespace sw {
namespace {

using test::BytesOf;
using test::NamesIn;
using test::TestProgram;

constexpr const char* kDiskError = "Unrecoverable disk error (page 16 of your manual)!";
constexpr const char* kCardFile = "TOPSBSBL.D87";
constexpr const char* kSetFile = "TOPSBSBL.SET";

// A tmpfs of 64 KiB mounted over a directory for as long as it lives.
class SmallDisk {
 public:
  explicit SmallDisk(std::string path) : path_(std::move(path)) {
    mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                       "size=64k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

  // Takes every free page with filler files (hidden names, one page each).
  void Fill() {
    const std::string page(static_cast<size_t>(::sysconf(_SC_PAGESIZE)), 'f');
    for (int n = static_cast<int>(fillers_.size());; ++n) {
      std::string name = path_ + "/.FILL" + std::to_string(n);
      std::ofstream out(name, std::ios::binary);
      out << page;
      out.close();
      if (!out) {
        std::remove(name.c_str());
        return;
      }
      fillers_.push_back(name);
    }
  }
  // Gives pages back, one filler file each.
  void Free(int pages) {
    for (; pages > 0 && !fillers_.empty(); --pages) {
      std::remove(fillers_.back().c_str());
      fillers_.pop_back();
    }
  }
  bool IsFiller(const std::string& name) const { return name.rfind(".FILL", 0) == 0; }

 private:
  std::string path_;
  bool mounted_ = false;
  std::vector<std::string> fillers_;
};

// The files of the directory other than the fillers.
std::set<std::string> FilesBesidesFillers(const TestProgram& t) {
  std::set<std::string> names;
  for (const std::string& name : NamesIn(t.dir.path()))
    if (name.rfind(".FILL", 0) != 0) names.insert(name);
  return names;
}

// The error handler's last screen: the message on row 2 of a screen cleared
// in grey on black, the file and the reason on row 3.
void ExpectDiskErrorScreen(const TestProgram& t, const std::string& detail) {
  for (int row = 1; row <= 25; ++row) {
    std::string expected = row == 2   ? FixedText(kDiskError, 80)
                           : row == 3 ? FixedText(detail, 80)
                                      : std::string(80, ' ');
    EXPECT_EQ(t.Row(row), expected) << "row " << row;
    for (int column = 1; column <= 80; ++column) {
      if (t.Attr(row, column) != 0x07) {
        ADD_FAILURE() << "attribute at " << row << "," << column;
        return;
      }
    }
  }
}

// A collection with a card file and a set file, started past the title
// and sent straight into the selected file.
struct Collection : TestProgram {
  explicit Collection(std::string commandLine = "") : TestProgram(std::move(commandLine)) {}
  // The files, written once the directory has the disk it is tested on.
  void Populate() {
    InstallDefaults();
    dir.Write(kCardFile, BytesOf(test::SomeCards(3, 1)));
    dir.Write(kSetFile, BytesOf(test::SomeSets(400, 1)));
  }
  void Select(bool setFile) {
    program.selectDataFile = [setFile](Program& p) {
      p.selection.cardType = "BASEBALL";
      p.selection.cardTypeCode = "BSBL";
      p.selection.manufacturer = FixedText("TOPPS", 12);
      p.selection.year = setFile ? "SETs" : "1987";
      p.selection.isSetFile = setFile;
      p.selection.fileName = setFile ? kSetFile : kCardFile;
    };
  }
  // Past the title, one change held in memory, then QUIT and yes.
  // `after` answers what the save may ask.
  int ChangeAndQuit(bool setFile, std::string_view after = "") {
    Select(setFile);
    Keys(setFile ? " DYQY" : " +QY");
    Keys(after);
    return RunProgram(program);
  }
  void OnDisk(std::function<int(const std::string&, const std::string&)> hook) {
    disk.SetFaultHook(std::move(hook));
  }
};

// Fills the small disk the `nth` time `op` comes for the file `name`.
DiskServices::FaultHook FillAt(SmallDisk& small, std::string op, std::string name, int nth = 1) {
  auto seen = std::make_shared<int>(0);
  return [&small, op, name, seen, nth](const std::string& o, const std::string& n) {
    if (o == op && n == name && ++*seen == nth) small.Fill();
    return 0;
  };
}

#define SKIP_UNLESS_MOUNTED(small)                                                    \
  if (!(small).mounted())                                                             \
  GTEST_SKIP() << "no tmpfs may be mounted here; the failing-disk tests stand in"

// The question a failed save of a data file leaves on rows 23 and 24.
void ExpectSaveQuestion(const TestProgram& t, const std::string& file, const std::string& reason) {
  EXPECT_EQ(Trim(t.Row(23)), file + " could not be saved: " + reason + "!");
  EXPECT_EQ(Trim(t.Row(24)), "Any key tries again / [ESC] leaves without saving...");
}

TEST(FullDiskTest, DataFileSaveOnAFullDiskKeepsTheChangesUntilThereIsRoom) {
  for (bool setFile : {false, true}) {
    SCOPED_TRACE(setFile ? "set file" : "card file");
    const std::string name = setFile ? kSetFile : kCardFile;
    std::string saved;
    for (const char* answer : {"", " ", "{ESC}"}) {
      SCOPED_TRACE(std::string("answer ") + answer);
      Collection t;
      SmallDisk small(t.dir.path());
      SKIP_UNLESS_MOUNTED(small);
      t.Populate();
      const std::string before = t.dir.Read(name);
      const std::set<std::string> files = FilesBesidesFillers(t);
      // The disk fills under the first copy; while the question waits the
      // user frees space, so the second copy fits.
      int opens = 0;
      t.OnDisk([&](const std::string& op, const std::string& n) {
        if (n != kTemporaryFile) return 0;
        if (op == "open" && ++opens == 2) small.Free(1000);
        if (op == "write" && opens == 1) small.Fill();
        return 0;
      });
      // Left without saving, the program ends as usual: the settings did
      // not change, so nothing more is written to the full disk.
      EXPECT_EQ(t.ChangeAndQuit(setFile, answer), 0);
      if (*answer == '\0') {  // the keys ran out at the question
        ExpectSaveQuestion(t, name, "disk full");
        EXPECT_TRUE(setFile ? t.program.sets.changed : t.program.cards.changed);
        EXPECT_TRUE(t.dir.Read(name) == before);
      } else if (*answer == ' ') {
        EXPECT_TRUE(t.dir.Read(name) != before);
      } else {
        EXPECT_TRUE(t.dir.Read(name) == before);
      }
      // The partial copy was removed with its pages either way; a save that
      // went through starts the value history.
      std::set<std::string> after = FilesBesidesFillers(t);
      EXPECT_EQ(after.erase("SWVALUE.CSV"), *answer == ' ' ? 1u : 0u);
      EXPECT_EQ(after, files);
    }
  }
}

TEST(FullDiskTest, SettingsSaveOnAFullDiskKeepsTheOldSettings) {
  Collection t("/VIEW=OTHER");  // a change of the settings, written at the end
  SmallDisk small(t.dir.path());
  SKIP_UNLESS_MOUNTED(small);
  t.Populate();
  const std::string settings = t.dir.Read(kSettingsFile);
  const std::string cards = t.dir.Read(kCardFile);
  t.OnDisk(FillAt(small, "write", kSettingsFile));
  t.Select(false);
  t.Keys(" +QY");  // the card file is saved, then the settings

  EXPECT_EQ(RunProgram(t.program), 1);
  ExpectDiskErrorScreen(t, "SW_USER.DAT: disk full");
  EXPECT_EQ(t.dir.Read(kSettingsFile), settings);
  EXPECT_NE(t.dir.Read(kCardFile), cards);  // saved before the disk filled
  EXPECT_TRUE(t.dir.Temporaries().empty());
}

// The same failures without a small disk: every step of the save fails in
// turn, once; the question names the file and the reason, and the save
// tried again writes the held changes.
TEST(FullDiskTest, EveryFailingStepOfASaveAsksAndSavesWhenTriedAgain) {
  struct Error {
    int error;
    const char* words;
  } errors[] = {{ENOSPC, "disk full"}, {EDQUOT, "disk full"}, {EIO, "disk media error"},
                {EROFS, "read-only"}, {EACCES, "permission denied"}};
  for (bool setFile : {false, true}) {
    for (const char* op : {"open", "write", "fsync", "rename"}) {
      for (const Error& e : errors) {
        SCOPED_TRACE(std::string(setFile ? "set file, " : "card file, ") + op + ", " + e.words);
        const std::string name = setFile ? kSetFile : kCardFile;
        for (bool again : {false, true}) {
          Collection t;
          t.Populate();
          const std::string before = t.dir.Read(name);
          const std::string what = op;
          int failures = 0;
          t.OnDisk([&](const std::string& o, const std::string& n) {
            return o == what && n == kTemporaryFile && failures++ == 0 ? e.error : 0;
          });
          EXPECT_EQ(t.ChangeAndQuit(setFile, again ? "x" : ""), 0);
          if (!again) ExpectSaveQuestion(t, name, e.words);
          EXPECT_EQ(t.dir.Read(name) != before, again);
          EXPECT_TRUE(t.dir.Temporaries().empty());
        }
      }
    }
  }
}

// The text files are written whole under a temporary name that then
// replaces the old file: whichever step fails, the old file stays, the
// temporary one goes and the program ends with the disk-error message. The
// report replaces an old one of its number, as after the numbers wrap.
TEST(FullDiskTest, EveryFailingStepOfATextSaveKeepsTheOldFile) {
  struct Save {
    const char* file;
    void (*write)(Program&);
  } saves[] = {
      {kSettingsFile,
       [](Program& p) {
         p.settings.reportFileName = "SWREPORT.123";
         WriteSettingsFile(p.disk, p.defs, p.settings);
       }},
      {"USERDEF1.DAT",
       [](Program& p) {
         p.defs.fieldNames[0] = "Changed";
         WriteSetFile(p.disk, p.defs);
       }},
      {kMemoFile,
       [](Program& p) {
         SetMemos memos;
         memos.memos[0] = "Changed";
         WriteMemos(p.disk, memos);
       }},
      {"SWREPORT.007",
       [](Program& p) {
         ReportFile report("SWREPORT.007", "New", false);
         report.AddMatch(kCardFile, test::SomeCards(1, 1)[0]);
         report.Commit(p.disk);
       }},
  };
  for (const Save& save : saves) {
    for (const char* op : {"open", "write", "fsync", "rename"}) {
      // A report is written without the flush: it can be made again.
      if (std::string(op) == "fsync" && std::string(save.file) == "SWREPORT.007") continue;
      SCOPED_TRACE(std::string(save.file) + ", " + op);
      Collection t;
      t.LoadDefaults();
      t.dir.Write("SWREPORT.007", "An old report\r\n");
      InstallErrorHandler(t.program);
      const std::string before = t.dir.Read(save.file);
      const std::string what = op, name = save.file;
      t.OnDisk([&](const std::string& o, const std::string& n) {
        return o == what && n == name ? ENOSPC : 0;
      });
      EXPECT_THROW(save.write(t.program), ProgramEnd);
      ExpectDiskErrorScreen(t, name + ": disk full");
      EXPECT_EQ(t.dir.Read(save.file), before);
      EXPECT_TRUE(t.dir.Temporaries().empty());
    }
  }
}

// Reports on the small disk: the search's estimate, then the disk filling
// up under a report the estimate allowed.
struct SmallDiskReport : Collection {
  SmallDiskReport() {
    program.settings.reportFileName = "SWREPORT.006";
    program.selection.cardType = "BASEBALL";
    program.selection.cardTypeCode = "BSBL";
    InstallErrorHandler(program);
  }
  void Run(int64_t freeSpace, ReportKind kind = ReportKind::kMaster) {
    ReportSpec spec;
    spec.kind = kind;
    spec.playerName = "NOBODY";
    spec.memo = "Full disk";
    spec.files = {kCardFile};
    reporting::SavedArea info(program.ui, 15, 67, 8, 17);
    RunReport(ReportContextOf(program), spec, freeSpace, info);
  }
};

TEST(FullDiskTest, ReportOnASmallDiskIsRefusedByItsEstimate) {
  SmallDiskReport t;
  SmallDisk small(t.dir.path());
  SKIP_UNLESS_MOUNTED(small);
  t.dir.Write(kCardFile, BytesOf(test::SomeCards(3, 1)));
  t.Keys(" ");  // for "Not enough disk space ... Any key cancels..."
  t.Run(t.disk.FreeDiskSpace());
  EXPECT_EQ(t.sound.Made().back(), (ToneEvent{400, 4}));  // the alarm
  EXPECT_EQ(t.backend.KeysLeft(), 0u);
  EXPECT_EQ(FilesBesidesFillers(t), std::set<std::string>{kCardFile});
  EXPECT_EQ(t.program.settings.reportFileName, "SWREPORT.006");
}

TEST(FullDiskTest, ReportThatRunsOutOfSpaceLeavesNoFileAndGivesItsNumberBack) {
  SmallDiskReport t;
  SmallDisk small(t.dir.path());
  SKIP_UNLESS_MOUNTED(small);
  t.dir.Write(kCardFile, BytesOf(test::SomeCards(3, 1)));
  t.OnDisk(FillAt(small, "write", "SWREPORT.007"));
  EXPECT_THROW(t.Run(INT32_MAX), ProgramEnd);
  ExpectDiskErrorScreen(t, "SWREPORT.007: disk full");
  EXPECT_EQ(FilesBesidesFillers(t), std::set<std::string>{kCardFile});
  EXPECT_EQ(t.program.settings.reportFileName, "SWREPORT.006");
}

// The report file is written, then the index line does not fit: the index
// keeps only whole lines, and the report it would have listed is gone.
TEST(FullDiskTest, ReportWhoseIndexLineDoesNotFitLeavesNoFileAndAWholeIndex) {
  SmallDiskReport t;
  SmallDisk small(t.dir.path());
  SKIP_UNLESS_MOUNTED(small);
  t.dir.Write(kCardFile, BytesOf(test::SomeCards(3, 1)));
  // An index whose last page has room for a part of one more line only:
  // whole lines, the last one shortened (trailing blanks taken off by hand).
  const std::string line = ReportIndexLine("SWREPORT.001", "Old", 1, false, 1) + "\r\n";
  const size_t room = line.size() / 2;
  const size_t wanted = static_cast<size_t>(::sysconf(_SC_PAGESIZE)) - room;
  std::string index;
  while (index.size() + line.size() <= wanted) index += line;
  ASSERT_GE(wanted - index.size(), 3u);
  index += line.substr(0, wanted - index.size() - 2) + "\r\n";
  t.dir.Write(kReportIndexFile, index);
  // The index is read once for the report's number, then opened to append.
  t.OnDisk(FillAt(small, "open", kReportIndexFile, 2));
  EXPECT_THROW(t.Run(INT32_MAX), ProgramEnd);
  ExpectDiskErrorScreen(t, "SWREPORT.DAT: disk full");
  EXPECT_TRUE(t.dir.Read(kReportIndexFile) == index) << "the index changed";
  EXPECT_FALSE(t.dir.Exists("SWREPORT.007"));
  EXPECT_EQ(t.program.settings.reportFileName, "SWREPORT.006");
}

// Without a small disk: the report file or its index line cannot be written.
TEST(FullDiskTest, FailingReportWritesLeaveNoFileAndGiveTheNumberBack) {
  for (const char* failing : {"SWREPORT.007", kReportIndexFile}) {
    SCOPED_TRACE(failing);
    SmallDiskReport t;
    t.Populate();
    const std::string name = failing;
    t.OnDisk([&](const std::string& op, const std::string& n) {
      return op == "write" && n == name ? ENOSPC : 0;
    });
    EXPECT_THROW(t.Run(INT32_MAX), ProgramEnd);
    ExpectDiskErrorScreen(t, name + ": disk full");
    EXPECT_FALSE(t.dir.Exists("SWREPORT.007"));
    EXPECT_FALSE(t.dir.Exists(kReportIndexFile));
    EXPECT_EQ(t.program.settings.reportFileName, "SWREPORT.006");
  }
}

// A report that ends without writing gives its number back once, however
// its last message is left: after a hangup there the settings are saved, and
// a number stepped back twice would make the next report replace the newest.
TEST(FullDiskTest, HangupAtTheLastMessageOfAnUnwrittenReportGivesTheNumberBackOnce) {
  struct Case {
    const char* what;
    int64_t freeSpace;
    ReportKind kind;
  } cases[] = {{"no matches", INT32_MAX, ReportKind::kPlayer},
               {"not enough space", 80000, ReportKind::kMaster}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SmallDiskReport t;
    t.Populate();
    t.backend.HangUpAtEnd();
    EXPECT_THROW(t.Run(c.freeSpace, c.kind), HangupRequested);
    EXPECT_EQ(t.program.settings.reportFileName, "SWREPORT.006");
    EXPECT_FALSE(t.dir.Exists("SWREPORT.007"));
  }
}

}  // namespace
}  // namespace sw
