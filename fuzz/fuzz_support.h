// What the fuzz targets share: a scratch collection directory of their own
// (in memory where /dev/shm exists, removed when the fuzzer ends) and a
// whole program on the memory console that works in it.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "workspace/program.h"
#include "platform/memory_display.h"

namespace sw::fuzz {

// The scratch directory, made on first use and removed at exit.
inline const std::string& ScratchDirectory() {
  struct Scratch {
    Scratch() {
      std::string pattern =
          (std::filesystem::exists("/dev/shm") ? std::string("/dev/shm") : std::string("/tmp")) +
          "/stackwise-fuzz-XXXXXX";
      if (::mkdtemp(pattern.data()) == nullptr) std::abort();
      path = pattern;
    }
    ~Scratch() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
    std::string path;
  };
  static const Scratch scratch;
  return scratch.path;
}

// Puts the bytes into a file of the scratch directory, replacing it.
inline void WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  std::ofstream out(ScratchDirectory() + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void RemoveScratchFile(const std::string& name) {
  std::remove((ScratchDirectory() + "/" + name).c_str());
}

// A program on the memory console over the scratch directory. Failures
// without a handler are thrown as Failure; a used-up key script ends the
// program it drives with KeyScriptEnded.
struct FuzzProgram {
  FuzzProgram() = default;

  FakeClock clock;
  MemoryBackend backend;
  Console con{backend, clock};
  Sound sound;
  MemoryPrinter printer;
  DiskServices disk{ScratchDirectory()};
  RecordingShell shell;
  Program program{{con, sound, printer, disk, shell}, ""};
};

// Stops the fuzzer with a message when a property of the program fails.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property failed: %s\n", what);
  std::abort();
}

}  // namespace sw::fuzz
