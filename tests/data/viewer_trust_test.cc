/*
 * Checks ViewerTrust, which keeps in a small text file which report viewer may run in which
 * collection directory. Remember adds a line made of viewer, tab and directory, Trusts looks for
 * exactly that line, and Ignored names the reason when the file itself is not accepted. A change
 * to the file shows in the next call, which is why a test can alter it under a living object.
 * Hand-written files get mode 0600 first, because one that others may write is refused whatever
 * its lines say.
 */
#include "data/viewer_trust.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "test_program.h"

namespace sw {
namespace {

using test::TempDir;

TEST(ViewerTrustFileTest, KeepsEachDirectoryAndViewerApart) {
  TempDir config;
  ViewerTrust trust(config.File("stackwise/trusted-viewers"));
  EXPECT_FALSE(trust.Trusts("/home/a/cards", "SH"));  // no file yet
  ASSERT_TRUE(trust.Remember("/home/a/cards", "SH"));
  ASSERT_TRUE(trust.Remember("/home/a/cards", "SH"));  // kept once
  ASSERT_TRUE(trust.Remember("/home/b/cards", "LIST"));
  EXPECT_TRUE(trust.Trusts("/home/a/cards", "SH"));
  EXPECT_TRUE(trust.Trusts("/home/b/cards", "LIST"));
  EXPECT_FALSE(trust.Trusts("/home/b/cards", "SH"));
  EXPECT_FALSE(trust.Trusts("/home/a/cards/sub", "SH"));
  EXPECT_FALSE(trust.Trusts("/home/a", "SH"));
  EXPECT_EQ(config.Read("stackwise/trusted-viewers"),
            "# Report viewers STACKWISE may run: the viewer, a tab, the collection's directory.\n"
            "SH\t/home/a/cards\nLIST\t/home/b/cards\n");
  // The mask leaves out bits such as set-group-ID, which a new folder can inherit from its parent;
  // what remains must be 0700.
  EXPECT_EQ(std::filesystem::status(config.File("stackwise")).permissions() &
                std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  // Nothing is left beside the file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(config.File("stackwise")), {}), 1);

  // What a line cannot hold is never trusted: a forged second line must not match.
  EXPECT_FALSE(trust.Remember("/x\nSH\t/y", "SH"));
  EXPECT_FALSE(trust.Remember("/x", "A\tB"));
  // Put together as viewer, tab and directory, this question reads exactly like the file's two
  // lines in a row, so a plain text search would find it. The line break alone has to rule it out.
  EXPECT_FALSE(trust.Trusts("/home/a/cards\nLIST\t/home/b/cards", "SH"));
}

TEST(ViewerTrustFileTest, OnlyAWholeExactLineTrusts) {
  TempDir config;
  const std::string file = config.File("trusted-viewers");
  ViewerTrust trust(file);
  // Each entry misses the wanted line by a little: a path or extra letter before the viewer,
  // another letter case, a blank, a trailing slash, a carriage return, a parent or subfolder, a
  // line break for the tab.
  for (const char* line : {"/usr/bin/less\t/home/a/cards\n", "xless\t/home/a/cards\n", "lesss\t/home/a/cards\n",
                           "les\t/home/a/cards\n", "LESS\t/home/a/cards\n", " less\t/home/a/cards\n",
                           "less \t/home/a/cards\n", "less\t/home/a/cards/\n", "less\t/home/a/card\n",
                           "less\t/home/a/cards \n", "less\t/home/a/cards\r\n", "#less\t/home/a/cards\n",
                           "less\t/home/a\n", "less\t/home/a/cards/sub\n", "less\n/home/a/cards\n"}) {
    config.Write("trusted-viewers", line);
    ::chmod(file.c_str(), 0600);
    EXPECT_FALSE(trust.Trusts("/home/a/cards", "less")) << line;
  }
  // The wanted text also occurs inside the first line, from its second character on. A search that
  // gave up after that partial match would miss the real entry on the second line.
  config.Write("trusted-viewers", "xless\t/home/a/cards\nless\t/home/a/cards\n");
  ::chmod(file.c_str(), 0600);
  EXPECT_TRUE(trust.Trusts("/home/a/cards", "less"));
}

// A trusted-viewers file someone else could have put or changed trusts
// nothing, is never written, and says why.
TEST(ViewerTrustFileTest, ALinkAnotherUsersFileOrOneOthersMayWriteIsIgnored) {
  struct Case {
    const char* what;
    std::function<void(const std::string& file, TempDir& config)> make;
  } cases[] = {
      {"a link", [](const std::string& file, TempDir& config) {
         // The target has the right line and mode, so the link is the one thing left to refuse.
         config.Write("elsewhere", "SH\t/home/a/cards\n");
         ::chmod(config.File("elsewhere").c_str(), 0600);
         std::filesystem::remove(file);
         std::filesystem::create_symlink(config.File("elsewhere"), file);
       }},
      {"writable by others", [](const std::string& file, TempDir&) { ::chmod(file.c_str(), 0602); }},
      {"writable by others", [](const std::string& file, TempDir&) { ::chmod(file.c_str(), 0620); }},
      {"another user's", [](const std::string& file, TempDir&) {
         // ASSERT_EQ leaves just this lambda, not the test; the checks after make still run.
         if (::geteuid() == 0) {
           ASSERT_EQ(::chown(file.c_str(), 1, 1), 0);
         }
       }},
  };
  for (const Case& c : cases) {
    if (std::string(c.what) == "another user's" && ::geteuid() != 0) continue;  // only root gives files away
    TempDir config;
    const std::string file = config.File("trusted-viewers");
    config.Write("trusted-viewers", "SH\t/home/a/cards\n");
    ::chmod(file.c_str(), 0600);
    ViewerTrust trust(file);
    // The file has to be accepted first, or the refusals below would prove nothing about the
    // change.
    ASSERT_TRUE(trust.Trusts("/home/a/cards", "SH"));
    EXPECT_EQ(trust.Ignored(), "");
    c.make(file, config);
    EXPECT_EQ(trust.Ignored(), c.what);
    EXPECT_FALSE(trust.Trusts("/home/a/cards", "SH")) << c.what;
    EXPECT_FALSE(trust.Remember("/home/b/cards", "SH")) << c.what;
    std::error_code ec;
    // symlink_status does not follow the link, so this shows that Remember did not swap it for a
    // file of its own. is_regular_file below does follow it, so there the bytes checked are those
    // of the target.
    EXPECT_EQ(std::filesystem::symlink_status(file).type() == std::filesystem::file_type::symlink,
              std::string(c.what) == "a link");
    if (std::filesystem::is_regular_file(file, ec)) {
      EXPECT_EQ(config.Read("trusted-viewers"), "SH\t/home/a/cards\n") << c.what;
    }
  }
}

TEST(ViewerTrustFileTest, WhatCannotBeReadOrWrittenTrustsNothing) {
  TempDir config;
  // A pipe where the file belongs is never waited on.
  ASSERT_EQ(::mkfifo(config.File("pipe").c_str(), 0600), 0);
  // Opening a pipe for reading normally blocks until a writer comes, so a plain open would hang
  // the test here.
  EXPECT_FALSE(ViewerTrust(config.File("pipe")).Trusts("/home/a/cards", "SH"));
  // A folder where the file belongs cannot be read; a file where the folder
  // belongs cannot be written; no file name at all keeps nothing.
  std::filesystem::create_directories(config.File("unreadable/trusted-viewers"));
  config.Write("blocked", "a file");
  for (const std::string& file :
       {config.File("unreadable/trusted-viewers"), config.File("blocked/stackwise/trusted-viewers"),
        std::string()}) {
    ViewerTrust trust(file);
    EXPECT_FALSE(trust.Remember("/home/a/cards", "SH")) << file;
    EXPECT_FALSE(trust.Trusts("/home/a/cards", "SH")) << file;
  }
}

TEST(ViewerTrustFileTest, KeptUnderTheUsersConfigFolder) {
  // Returns a copy, since a later setenv may invalidate the pointer from getenv, and keeps an
  // unset variable apart from an empty one.
  auto saved = [](const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  std::optional<std::string> config = saved("XDG_CONFIG_HOME"), home = saved("HOME");
  ::setenv("HOME", "/home/u", 1);
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(ViewerTrust::DefaultFile(), "/cfg/stackwise/trusted-viewers");
  ::setenv("XDG_CONFIG_HOME", "relative", 1);  // ignored, as is an empty one
  EXPECT_EQ(ViewerTrust::DefaultFile(), "/home/u/.config/stackwise/trusted-viewers");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(ViewerTrust::DefaultFile(), "/home/u/.config/stackwise/trusted-viewers");
  ::unsetenv("HOME");
  EXPECT_EQ(ViewerTrust::DefaultFile(), "");
  // The environment belongs to the whole process, so later tests would see the changes. The checks
  // above are EXPECTs, which do not return early, so this loop is reached even when one fails.
  for (auto [name, value] : {std::pair{"XDG_CONFIG_HOME", config}, std::pair{"HOME", home}}) {
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
}

}  // namespace
}  // namespace sw
