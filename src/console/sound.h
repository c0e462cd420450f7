// Tones: queued and played in order, never holding up the screen. A tone
// is a frequency in hertz and a duration in clock ticks of 1/18.2 second.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace sw {

inline constexpr double kTicksPerSecond = 18.2;

struct ToneEvent {
  double hertz;
  double ticks;
  bool operator==(const ToneEvent&) const = default;
};

// Where tones become sound (or silence).
class ToneBackend {
 public:
  virtual ~ToneBackend() = default;
  virtual void Play(const ToneEvent& tone) = 0;
  // Waits until every queued tone has been heard.
  virtual void Drain() {}
};

// Makes no sound.
class SilentTones : public ToneBackend {
 public:
  void Play(const ToneEvent&) override {}
};

class Sound {
 public:
  Sound();
  ~Sound();
  void SetBackend(std::unique_ptr<ToneBackend> backend);
  // Appends every tone as a line "<hz> <ticks>" to this file.
  void SetLogFile(std::string path) { logPath_ = std::move(path); }

  void Tone(double hertz, double ticks);
  void Drain();

  // Every tone made in this run, for tests.
  const std::vector<ToneEvent>& Made() const { return made_; }
  void ForgetMade() { made_.clear(); }

 private:
  std::unique_ptr<ToneBackend> backend_;
  std::string logPath_;
  std::vector<ToneEvent> made_;
};

// The backend that STACKWISE_AUDIO names; "auto" (or unset) tries the
// sound device and falls back to silence.
std::unique_ptr<ToneBackend> ToneBackendFromEnvironment();

}  // namespace sw
