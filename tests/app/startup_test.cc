/*
 * Checks what start-up takes from the command line, the settings file, the sets of user-definable
 * fields and SWLIMITS.DAT. Each test prepares the temporary directory first and then calls the
 * start-up step it is about, because those steps read the files at once. Results are read from the
 * program's settings, definitions and limits, and complaints show up as used keys, tones, screen
 * text or a ProgramEnd.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include "text/convert.h"
#include "test_program.h"

namespace sw {
namespace {

using test::TestProgram;

// A set file whose first field name tells which set it is.
void WriteSet(const TestProgram& t, int set) {
  // USERDEF1.DAT serves as the template, so InstallDefaults must have run before this.
  std::string bytes = t.dir.Read("USERDEF1.DAT");
  // Only the text before the first carriage return is replaced; the rest of the set stays as in
  // set 1.
  bytes.replace(0, bytes.find('\r'), "Set" + std::to_string(set));
  t.dir.Write(SetFileName(set), bytes);
}

TEST(StartupTest, TheCommandLineChoosesTheSet) {
  // The later switch wins, so /3/2 loads set 2. Only one digit counts, so /20 also loads set 2.
  struct Case {
    const char* commandLine;
    const char* fieldName;
  } cases[] = {{"/3/2", "Set2"}, {"/9", "Set9"}, {"/1", "Condition"}, {"", "Condition"},
               {"/20", "Set2"},  {"/s /3", "Set3"}};
  for (const auto& c : cases) {
    TestProgram t(c.commandLine);
    t.InstallDefaults();
    for (int set : {2, 3, 9}) WriteSet(t, set);
    LoadAtStartup(t.program);
    EXPECT_EQ(t.program.defs.fieldNames[0], c.fieldName) << c.commandLine;
  }
  TestProgram t("/20");
  t.InstallDefaults();
  WriteSet(t, 2);
  LoadAtStartup(t.program);
  EXPECT_EQ(t.program.settings.reportFileName, "SWREPORT.000");  // from the file, not /0
}

TEST(StartupTest, ReportSwitchesAndTheirLimits) {
  // The viewer is the whole rest of the line in capitals, so /3 after "list " belongs to it. Eight
  // letters pass; an empty name or nine letters leave VIEW in place.
  struct Case {
    const char* commandLine;
    const char* viewer;
    bool complains;
  } cases[] = {{"/VIEW=abc", "ABC", false},     {"/view=list /3", "LIST /3", false},
               {"/VIEW=", "VIEW", true},        {"/VIEW=ABCDEFGHI", "VIEW", true},
               {"/VIEW=ABCDEFGH", "ABCDEFGH", false}};
  for (const auto& c : cases) {
    TestProgram t(c.commandLine);
    t.InstallDefaults();
    t.Keys("x");  // the key that the complaint waits for
    LoadAtStartup(t.program);
    EXPECT_EQ(t.program.settings.reportViewer, c.viewer) << c.commandLine;
    // Only a complaint reads the x, so an empty queue means that there was one.
    EXPECT_EQ(t.backend.KeysLeft() == 0, c.complains) << c.commandLine;
    // A viewer the user named is trusted in this directory from now on.
    EXPECT_EQ(t.program.viewerNamedOnCommandLine, !c.complains) << c.commandLine;
    EXPECT_EQ(t.program.viewerTrust.Trusts(FullDirectoryPath(t.dir.path()), c.viewer),
              !c.complains)
        << c.commandLine;
  }
}

TEST(StartupTest, LongSettingsLinesAreCut) {
  TestProgram t("");
  t.InstallDefaults();
  std::string file = t.dir.Read("SW_USER.DAT");
  // The inner find plus 2 steps past the first line break, so the outer one finds the end of the
  // second line and both lines are replaced.
  file.replace(0, file.find("\r\n", file.find("\r\n") + 2),
               "SWREPORT.0071\r\nVIEWERPROG");  // 13 and 10 characters
  t.dir.Write("SW_USER.DAT", file);
  LoadAtStartup(t.program);
  EXPECT_EQ(t.program.settings.reportFileName, "SWREPORT.007");
  EXPECT_EQ(t.program.settings.reportViewer, "VIEWERPR");
  // /0 overrides the report name in the file, which would otherwise give SWREPORT.007.
  TestProgram zero("/0");
  zero.dir.Write("SW_USER.DAT", file);
  zero.dir.Write("USERDEF1.DAT", t.dir.Read("USERDEF1.DAT"));
  LoadAtStartup(zero.program);
  EXPECT_EQ(zero.program.settings.reportFileName, "SWREPORT.000");
}

TEST(StartupTest, AMissingSetFallsBackToTheFirst) {
  // There is no file for set 4, and setFileName must name the set really loaded.
  TestProgram t("/4");
  t.InstallDefaults();
  LoadAtStartup(t.program);
  EXPECT_EQ(t.program.defs.setFileName, "USERDEF1.DAT");
  EXPECT_EQ(t.program.defs.fieldNames[0], "Condition");
  EXPECT_EQ(t.sound.Made().front(), (ToneEvent{550, 4}));  // the alarm
}

TEST(StartupTest, TheLimitsComeFromTheCollectionAndTheClock) {
  // Spaces, case and later lines do not matter, but MODERNISH is no match for MODERN. A missing
  // file quietly means the classic limits, while an empty one warns.
  struct Case {
    const char* file;  // nullptr: no SWLIMITS.DAT
    int lastYear;
    int cards;
    bool warns;
  } cases[] = {{nullptr, 1992, 50, false},
               {"CLASSIC\r\n", 1992, 50, false},
               {" modern \r\nwhat it is\r\n", 2031, 999, false},
               {"MODERNISH\r\n", 1992, 50, true},
               {"", 1992, 50, true}};
  for (const Case& c : cases) {
    TestProgram t;
    // The modern last year is the clock's year, here 2031.
    t.clock.SetToday("06-01-2031");
    if (c.file) t.dir.Write("SWLIMITS.DAT", c.file);
    const std::string warning = ReadCollectionLimits(t.program);
    const std::string shown = c.file ? c.file : "none";
    EXPECT_EQ(t.program.limits.lastYear, c.lastYear) << shown;
    EXPECT_EQ(t.program.limits.firstYear, 1950) << shown;
    EXPECT_EQ(t.program.cards.capacity, c.cards) << shown;
    EXPECT_EQ(!warning.empty(), c.warns) << shown;
    // The warning stands on row 24 with the alarm; no warning shows nothing.
    ShowLimitsWarning(t.program, warning);
    EXPECT_EQ(Trim(t.Row(24)), warning) << shown;
    EXPECT_EQ(t.sound.Made().empty(), !c.warns) << shown;
  }
}

TEST(StartupTest, TheChecksEndAProgramThatCannotRun) {
  // InstallDefaults is left out on purpose, so the directory has no USERDEF1.DAT.
  TestProgram t("");
  try {
    StartupChecks(t.program);
    FAIL() << "started without USERDEF1.DAT";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.message(), "USERDEF1.DAT is missing!");
  }
  EXPECT_EQ(t.Text(1, 1, 24), "USERDEF1.DAT is missing!");
}

}  // namespace
}  // namespace sw
