#include "data/viewer_trust.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
  EXPECT_EQ(std::filesystem::status(config.File("stackwise")).permissions() &
                std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  // Nothing is left beside the file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(config.File("stackwise")), {}), 1);

  // What a line cannot hold is never trusted: a forged second line must not match.
  EXPECT_FALSE(trust.Remember("/x\nSH\t/y", "SH"));
  EXPECT_FALSE(trust.Remember("/x", "A\tB"));
  EXPECT_FALSE(trust.Trusts("/home/a/cards\nLIST\t/home/b/cards", "SH"));
}

TEST(ViewerTrustFileTest, WhatCannotBeReadOrWrittenTrustsNothing) {
  TempDir config;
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
  for (auto [name, value] : {std::pair{"XDG_CONFIG_HOME", config}, std::pair{"HOME", home}}) {
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
}

}  // namespace
}  // namespace sw
