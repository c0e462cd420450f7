/*
 * Runs one command through the shell and checks its exit code, the unchanged working directory and
 * the terminal hand-over around it.
 */
#include "platform/shell.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sw {
namespace {

// Notes the hand-over of the terminal around the shell.
struct NotedHandover : TerminalHandover {
  void SuspendForShell() override { events += "suspend "; }
  void ResumeFromShell() override { events += "resume"; }
  const ScreenMemory& Memory() const override { return screen; }
  ScreenMemory screen{};
  std::string events;
};

TEST(SystemShellTest, HandsTheTerminalOverAndStaysInItsDirectory) {
  NotedHandover console;
  SystemShell shell(console);
  const std::filesystem::path here = std::filesystem::current_path();

  // The 3 must be the decoded exit code; a raw wait status would be 768.
  EXPECT_EQ(shell.Run("cd / && exit 3"), 3);

  EXPECT_EQ(std::filesystem::current_path(), here);
  // One string records both calls, so a missing, repeated or swapped call fails.
  EXPECT_EQ(console.events, "suspend resume");
}

}  // namespace
}  // namespace sw
