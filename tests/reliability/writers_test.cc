// Every writer of the program goes through the one file door: a write, a
// flush or a rename that fails leaves the old file as it was (or no file
// when there was none), no temporary behind, and the failure said.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/output_paths.h"
#include "data/value_history.h"
#include "data/viewer_trust.h"
#include "interchange/interchange_fixture.h"
#include "platform/disk.h"
#include "platform/charset.h"
#include "platform/file_door.h"
#include "platform/printer.h"

namespace sw {
namespace {

using test::Collection;
using test::CommandResult;

// The value history writer needs an old file that is a real history, so these rows stand in for
// "the old bytes" there. An append that fails halfway would leave part of a third row after them,
// and the comparison with this text would show it.
constexpr const char* kHistory =
    "time,file,card_type,records,copies,low_value,high_value\r\n"
    "2026-12-23T10:00:00+01:00,TOPSBSBL.D92,Baseball,10,12,20.00,40.00\r\n"
    "2026-12-24T10:00:00+01:00,TOPSBSBL.D92,Baseball,11,13,22.00,45.00\r\n";

constexpr const char* kPrices =
    "card_type,manufacturer,year,card_number,low_price,high_price,first_initial,last_name\r\n"
    "Baseball,Topps,1991,5,1,1,,\r\n";

// The names in the directory, the lock file aside.
std::set<std::string> Names(const std::string& directory) {
  // Sorted and without repeats, so two listings compare equal whatever order the directory gives
  // its entries in. The lock file is left out because its coming or going during a run says
  // nothing about a temporary.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    if (entry.path().filename() != kLockFileName) names.insert(entry.path().filename().string());
  return names;
}

// One writer: the file it writes in the collection's directory, the
// operations it makes (an append renames nothing, derived output is not
// flushed), and a run that says whether the failure was reported.
struct Writer {
  const char* what;
  // Given as a bare name, because the fault hook compares it with the name it is handed, while the
  // runs below build the full path themselves.
  const char* file;
  // Each of these is made to fail in a run of its own, so an operation the writer never makes must
  // not be listed: nothing would fail and the check for a report would not hold.
  std::vector<const char*> operations;
  // Called while the fault is in force, so whatever the writer does when it is built, run and
  // destroyed falls under it.
  std::function<bool(Collection&)> failureReported;
};

// Asks for both signs of a failure said properly: exit status 1 and the file's name in the error
// text. A crash with another status, or a message that names no file, counts as not reported.
bool CommandFails(Collection& c, std::vector<std::string> args, const std::string& file) {
  CommandResult result = c.Run(std::move(args));
  return result.status == 1 && result.err.find(file) != std::string::npos;
}

// EndJob belongs inside the try, since a printer may hold its output back until the job ends, and
// a failed rename of the PDF can only show once there is something to rename. Only Failure is
// caught; another exception fails the test.
bool PrinterFails(Printer& printer) {
  try {
    printer.Line("a card");
    printer.EndJob();
  } catch (const Failure&) {
    return true;
  }
  return false;
}

// Built on the first call and shared by reference afterwards. The lambdas keep no state, so the
// table can serve every run.
const std::vector<Writer>& Writers() {
  static const std::vector<Writer> writers = {
      {"export -o", "out.csv", {"write", "fsync", "rename"},
       [](Collection& c) { return CommandFails(c, {"export", "-o", c.dir.File("out.csv")}, "out.csv"); }},
      {"reprice --unmatched", "un.csv", {"write", "fsync", "rename"},
       [](Collection& c) {
         // The price list is written while the fault is already active. It comes through because
         // the fault is tied to un.csv, so only the list of unmatched rows is hit.
         const std::string prices = c.Table("p.csv", kPrices);
         return CommandFails(c, {"reprice", prices, "--unmatched", c.dir.File("un.csv")}, "un.csv");
       }},
      {"history --svg", "chart.svg", {"write", "rename"},
       [](Collection& c) {
         return CommandFails(c, {"history", "--svg", c.dir.File("chart.svg")}, "chart.svg");
       }},
      {"page -o", "page.html", {"write", "fsync", "rename"},
       [](Collection& c) { return CommandFails(c, {"page", "-o", c.dir.File("page.html")}, "page.html"); }},
      {"checklist export -o", "lists.csv", {"write", "fsync", "rename"},
       [](Collection& c) {
         return CommandFails(c, {"checklist", "export", "-o", c.dir.File("lists.csv")}, "lists.csv");
       }},
      {"the value history", kValueHistoryFile, {"write", "fsync"},
       [](Collection& c) {
         // An append has no temporary to throw away: after a failed write or flush the file itself
         // must be back at its old bytes, or gone if the append made it. The failure comes back as
         // an outcome, not as an exception.
         FileValues values{"TOPSBSBL.D92", "Baseball", 12, 14, 2400, 4600};
         return AppendValueHistory(c.dir.path(), {values}, 1798189200).outcome == HistoryAppend::Outcome::kFailed;
       }},
      {"the viewer allow-list", "trusted-viewers", {"write", "fsync", "rename"},
       [](Collection& c) { return !ViewerTrust(c.dir.File("trusted-viewers")).Remember("/cards", "less"); }},
      {"a PDF", "list.pdf", {"write", "rename"},
       [](Collection& c) {
         // The printer is local to the run, so it is destroyed before the test lists the
         // directory, and a temporary it still had by then would be found. No output check is set,
         // which leaves the injected fault as the reason to fail.
         PdfPrinter printer(c.dir.File("list.pdf"), Paper::kA4);
         return PrinterFails(printer);
       }},
      {"the printer file", "PRN.TXT", {"write"},
       [](Collection& c) {
         FilePrinter printer(c.dir.File("PRN.TXT"));
         return PrinterFails(printer);
       }},
      {"a settings file", "SW_USER.DAT", {"write", "fsync", "rename"},
       [](Collection& c) {
         // This writer takes the directory once and then bare file names. It reports by throwing,
         // so a normal return from WriteTextFile counts as a failure that went unsaid.
         DiskServices disk(c.dir.path());
         try {
           disk.WriteTextFile("SW_USER.DAT", {"new"});
         } catch (const Failure&) {
           return true;
         }
         return false;
       }},
  };
  return writers;
}

// Runs each writer once for each of its operations, with and without an old file, which makes six
// runs for a writer with three operations. The trace names the combination, because the
// expectations themselves are the same for them all.
TEST(WritersTest, AFailedWriteFlushOrRenameLeavesTheOldFileAndNoTemporary) {
  for (const Writer& writer : Writers()) {
    for (const char* operation : writer.operations) {
      for (bool oldFile : {true, false}) {
        SCOPED_TRACE(std::string(writer.what) + ", " + operation + (oldFile ? ", over an old file" : ", a new file"));
        // A new collection for each run keeps the leavings of one failure out of the next one's
        // listing.
        Collection c;
        // Planted for every writer, since the chart is drawn from the history. When the history is
        // itself the file under test, the lines below write it again or remove it.
        c.dir.Write(kValueHistoryFile, kHistory);
        // The file name is turned into a std::string so that the characters are compared; two
        // const char pointers would compare by address.
        const std::string old = writer.file == std::string(kValueHistoryFile) ? kHistory : "the old bytes\r\n";
        if (oldFile) c.dir.Write(writer.file, old);
        else std::filesystem::remove(c.dir.File(writer.file));
        // Taken after the old file is in place or removed, so the listing is the state that the
        // failed run has to leave behind.
        std::set<std::string> before = Names(c.dir.path());
        before.insert("p.csv");  // the price list the reprice run writes itself
        bool reported = false;
        {
          // The hook answers with the errno to fail with, or 0 to let the operation go on. Both
          // the operation and the name must match, so the other files of the run work normally.
          // The inner block ends the scope before the checks, which read the files without faults.
          FileFaultScope faults([&](const std::string& op, const std::string& name) {
            return op == operation && name == writer.file ? EIO : 0;
          });
          reported = writer.failureReported(c);
        }
        EXPECT_TRUE(reported);
        if (oldFile) EXPECT_EQ(c.dir.Read(writer.file), old);
        else EXPECT_FALSE(c.dir.Exists(writer.file));
        std::set<std::string> after = Names(c.dir.path());
        // Added to both sets, so the price list makes no difference whether a writer created it or
        // not.
        after.insert("p.csv");
        EXPECT_EQ(after, before);  // no temporary, nothing else either
      }
    }
  }
}

// A link planted where the old copy put its temporary (FILE.tmp) is never
// written through: the output goes under a fresh name and replaces the file.
TEST(WritersTest, ALinkPlantedAsTheTemporaryOfAnExportIsLeftAlone) {
  Collection c;
  test::TempDir outside;
  outside.Write("target", "the user's own file");
  std::filesystem::create_symlink(outside.File("target"), c.dir.File("out.csv.tmp"));
  EXPECT_EQ(c.Run({"export", "-o", c.dir.File("out.csv")}).status, 0);
  EXPECT_EQ(outside.Read("target"), "the user's own file");
  // Had the planted link been used as the temporary and renamed into place, out.csv would now be a
  // link. Together with the unchanged target and the link still standing, this shows that the
  // export made a file of its own.
  EXPECT_FALSE(std::filesystem::is_symlink(c.dir.File("out.csv")));
  EXPECT_NE(c.dir.Read("out.csv").find("card_type"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_symlink(c.dir.File("out.csv.tmp")));
}

// An output the user names: how it is made to write into `path`, and
// whether it was refused (a command's status 1 with the path named, the
// printer's failure).
struct Output {
  const char* what;
  std::function<bool(Collection&, const std::string& path)> refused;
};

// The message must contain the whole path just as it was given, so for a path typed in lower case
// the name on the disk is not enough.
bool CommandRefuses(Collection& c, std::vector<std::string> args, const std::string& path) {
  CommandResult result = c.Run(std::move(args));
  return result.status == 1 && result.err.find(path) != std::string::npos;
}

const std::vector<Output>& Outputs() {
  static const std::vector<Output> outputs = {
      {"export -o",
       [](Collection& c, const std::string& path) { return CommandRefuses(c, {"export", "-o", path}, path); }},
      {"reprice --unmatched",
       [](Collection& c, const std::string& path) {
         const std::string prices = c.Table("p.csv", kPrices);
         return CommandRefuses(c, {"reprice", prices, "--unmatched", path}, path);
       }},
      {"history --svg",
       [](Collection& c, const std::string& path) { return CommandRefuses(c, {"history", "--svg", path}, path); }},
      {"page -o",
       [](Collection& c, const std::string& path) { return CommandRefuses(c, {"page", "-o", path}, path); }},
      {"checklist export -o",
       [](Collection& c, const std::string& path) {
         return CommandRefuses(c, {"checklist", "export", "-o", path}, path);
       }},
      {"the printer file",
       [](Collection& c, const std::string& path) {
         FilePrinter printer(path);
         // A printer is given its check from outside, and it must be set before the first line is
         // printed. The check needs the collection's directory to know which files belong to it.
         printer.SetOutputCheck([&c](const std::string& p) { return RefusedOutput(p, c.dir.path()); });
         return PrinterFails(printer);
       }},
      {"a PDF printer file",
       [](Collection& c, const std::string& path) {
         PdfPrinter printer(path, Paper::kA4);
         printer.SetOutputCheck([&c](const std::string& p) { return RefusedOutput(p, c.dir.path()); });
         return PrinterFails(printer);
       }},
  };
  return outputs;
}

// Tries every output against every target. A refusal alone is not enough: the bytes at risk are
// read before and after, so an output that complains only after it has truncated the file fails
// here.
TEST(WritersTest, NoOutputGoesOntoACollectionFileOrThroughALink) {
  constexpr const char* kOwn = "bytes that are not the output's";
  struct Target {
    const char* what;
    // Makes the link if the case needs one. It therefore runs after the files are written, as a
    // hard link needs an existing file to point to.
    std::function<std::string(Collection&, test::TempDir& outside)> plant;  // the path to name
    const char* file;  // what must keep kOwn: in the collection, or "outside/..."
  } targets[] = {
      {"a card file", [](Collection& c, test::TempDir&) { return c.dir.File("TOPSBSBL.D87"); }, "TOPSBSBL.D87"},
      {"a card file in lower case",
       [](Collection& c, test::TempDir&) { return c.dir.File("topsbsbl.d87"); }, "TOPSBSBL.D87"},
      {"the history", [](Collection& c, test::TempDir&) { return c.dir.File("swvalue.csv"); }, kValueHistoryFile},
      {"the settings", [](Collection& c, test::TempDir&) { return c.dir.File("SW_USER.DAT"); }, "SW_USER.DAT"},
      {"the lock", [](Collection& c, test::TempDir&) { return c.dir.File(kLockFileName); }, kLockFileName},
      {"a checklist", [](Collection& c, test::TempDir&) { return c.dir.File("TOPSBSBL.C87"); }, "TOPSBSBL.C87"},
      {"the history's journal",
       [](Collection& c, test::TempDir&) { return c.dir.File(kHistoryJournal); }, kHistoryJournal},
      {"a copy kept beside a file changed outside",
       [](Collection& c, test::TempDir&) { return c.dir.File("topsbsbl.k87"); }, "TOPSBSBL.K87"},
      {"a kept copy of the settings", [](Collection& c, test::TempDir&) { return c.dir.File("SW_USER.KAT"); },
       "SW_USER.KAT"},
      {"another name of a data file",
       [](Collection& c, test::TempDir& outside) {
         // The path lies outside the collection and has an unrelated name, so a check of directory
         // and name alone would let it pass although the bytes are the card file's. The two
         // temporary directories must be on one file system for the link to be made.
         std::filesystem::create_hard_link(c.dir.File("TOPSBSBL.D87"), outside.File("copy.csv"));
         return outside.File("copy.csv");
       },
       "TOPSBSBL.D87"},
      {"a link to a file elsewhere",
       [](Collection& c, test::TempDir& outside) {
         std::filesystem::create_symlink(outside.File("target"), c.dir.File("out.csv"));
         return c.dir.File("out.csv");
       },
       "outside/target"},
  };
  for (const Output& output : Outputs()) {
    for (const Target& target : targets) {
      SCOPED_TRACE(std::string(output.what) + " onto " + target.what);
      Collection c;
      test::TempDir outside;
      outside.Write("target", kOwn);
      // The card file, the history and the checklist get well-formed contents, not kOwn, because
      // the commands may read them on the way to their output.
      c.dir.Write("TOPSBSBL.D87", test::FileOf({test::Card(1)}));
      c.dir.Write(kValueHistoryFile, kHistory);
      c.dir.Write(kLockFileName, kOwn);
      c.dir.Write("TOPSBSBL.C87", "card_number,first_initial,last_name\r\n1,K,Own\r\n");
      c.dir.Write(kHistoryJournal, kOwn);
      c.dir.Write("TOPSBSBL.K87", kOwn);
      c.dir.Write("SW_USER.KAT", kOwn);
      const std::string file = target.file;
      // The prefix "outside/" has eight characters, so substr(8) turns "outside/target" into
      // "target", read from the other directory.
      const bool elsewhere = file.starts_with("outside/");
      // The comparison uses what was really read and not kOwn, since several targets hold other
      // contents.
      const std::string before = elsewhere ? outside.Read(file.substr(8)) : c.dir.Read(file);
      const std::string path = target.plant(c, outside);
      EXPECT_TRUE(output.refused(c, path));
      EXPECT_EQ(elsewhere ? outside.Read(file.substr(8)) : c.dir.Read(file), before);
    }
  }
}

// The viewer's UTF-8 copy and the trusted-viewers file are made and read
// through the door: a fault there is a copy not made, a viewer not trusted.
TEST(WritersTest, TheViewersCopyAndTheTrustedViewersGoThroughTheDoor) {
  Collection c;
  const std::string list = c.dir.File("trusted-viewers");
  ViewerTrust trust(list);
  // Remembered and confirmed while nothing fails, so that a later refusal can only come from the
  // fault.
  ASSERT_TRUE(trust.Remember("/cards", "less"));
  ASSERT_TRUE(trust.Trusts("/cards", "less"));
  for (const char* operation : {"open", "read", "write"}) {
    SCOPED_TRACE(operation);
    // The name is ignored, so the operation fails for every file that goes through the door. The
    // scope ends with each turn of the loop and the next fault starts alone.
    FileFaultScope faults([&](const std::string& op, const std::string&) { return op == operation ? EIO : 0; });
    // A failing read is not expected to stop the copy, which is only written, and a failing write
    // is not expected to stop the trust check, which only reads. A failing open must stop both.
    if (std::string(operation) != "read") {
      EXPECT_FALSE(TemporaryCopy::Make("r.txt", "a report").has_value());
    }
    if (std::string(operation) != "write") {
      EXPECT_FALSE(trust.Trusts("/cards", "less"));
    }
  }
  // The same object trusts the viewer again once the faults are over: a failed look-up neither
  // changes the file nor is remembered as an answer.
  EXPECT_TRUE(trust.Trusts("/cards", "less"));
}

// A printer that is a character device is written to as before.
TEST(WritersTest, APrinterDeviceIsStillWritten) {
  Collection c;
  FilePrinter printer("/dev/null");
  printer.SetOutputCheck([&c](const std::string& p) { return RefusedOutput(p, c.dir.path()); });
  // No Failure means that the output check let the device through and that the line and the end of
  // the job were both written.
  EXPECT_FALSE(PrinterFails(printer));
}

}  // namespace
}  // namespace sw
