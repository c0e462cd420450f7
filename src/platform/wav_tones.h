// Tones written into a WAV file (16-bit mono PCM), one after another with
// nothing between them, so that a run's sound can be measured.
#pragma once

#include <cstdio>
#include <string>

#include "platform/sound.h"

namespace sw {

class WavTones : public ToneBackend {
 public:
  static constexpr int kSampleRate = 22050;

  // Creates (or empties) the file; ok() tells whether that worked.
  explicit WavTones(const std::string& path, int sampleRate = kSampleRate);
  ~WavTones() override;
  WavTones(const WavTones&) = delete;
  WavTones& operator=(const WavTones&) = delete;

  bool ok() const { return file_ != nullptr; }
  // Appends the tone's samples and brings the header up to date, so the
  // file is a complete WAV file after every tone, even if the program dies.
  void Play(const ToneEvent& tone) override;

 private:
  void WriteHeader();

  std::FILE* file_;
  SquareWave wave_;
  uint32_t dataBytes_ = 0;
};

}  // namespace sw
