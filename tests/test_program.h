// A whole program on the memory console, in a temporary directory of its
// own, for screen tests.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "app/contexts.h"
#include "app/wiring.h"
#include "workspace/program.h"
#include "platform/memory_display.h"

namespace sw::test {

// A fresh directory, removed again at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "stackwise-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(File(name), std::ios::binary);
    out << bytes;
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }
  // The program's temporary files left in the directory.
  std::vector<std::string> Temporaries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      if (IsTemporaryName(entry.path().filename().string()))
        names.push_back(entry.path().filename().string());
    return names;
  }

 private:
  std::string path_;
};

struct TestProgram {
  explicit TestProgram(std::string commandLine = "", bool monochrome = false)
      : backend(monochrome),
        con(backend, clock),
        disk(dir.path()),
        program({con, sound, printer, disk, shell}, std::move(commandLine)) {
    program.viewerTrust = ViewerTrust(TrustFile());
    WireScreens(program);
  }

  void Keys(std::string_view script) { backend.AddKeys(script); }
  // The default user-definables files of a new collection.
  void InstallDefaults() const {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(STACKWISE_SHARE_DIR) + "/defaults"))
      std::filesystem::copy_file(entry.path(), dir.File(entry.path().filename().string()),
                                 std::filesystem::copy_options::overwrite_existing);
  }
  // Reads the defaults into the program as start-up would.
  void LoadDefaults() {
    InstallDefaults();
    ReadSettingsFile(disk, program.defs, program.settings);
    ReadSetFile(disk, program.defs, "USERDEF1.DAT");
    program.definablesLoaded = true;
  }
  std::string Text(int row, int column, int length) const {
    return ScreenText(con, row, column, length);
  }
  std::string Row(int row) const { return ScreenRow(con, row); }
  uint8_t Attr(int row, int column) const { return ScreenAttribute(con, row, column); }

  TempDir dir;
  FakeClock clock;
  MemoryBackend backend;
  Console con;
  Sound sound;
  MemoryPrinter printer;
  DiskServices disk;
  RecordingShell shell;
  Program program;
  // What the user trusts, kept outside the collection as the real one is.
  TempDir config;
  std::string TrustFile() const { return config.File("stackwise/trusted-viewers"); }
};

// Each text stands on the screen from its row and column.
struct Shown {
  int row;
  int column;
  std::string text;
};
inline void ExpectShown(const TestProgram& t, std::initializer_list<Shown> texts) {
  for (const Shown& shown : texts) {
    EXPECT_EQ(t.Text(shown.row, shown.column, static_cast<int>(shown.text.size())), shown.text)
        << "at row " << shown.row << ", column " << shown.column;
  }
}

}  // namespace sw::test
