// Tones: queued and played in order, never holding up the screen. A tone
// is a frequency in hertz and a duration in clock ticks of 1/18.2 second.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

inline constexpr double kTicksPerSecond = 18.2;

struct ToneEvent {
  double hertz;
  double ticks;
  bool operator==(const ToneEvent&) const = default;
};

// How long a tone sounds; a negative duration counts as none.
double ToneSeconds(const ToneEvent& tone);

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
  // The previous backend is drained first, so no tone is cut off or reordered.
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

// Turns tones into a square wave of 16-bit samples. The phase and the
// fractions of a sample carry over from tone to tone, so a run of tones
// has no clicks at the joins and lasts exactly the sum of its durations.
class SquareWave {
 public:
  SquareWave(int sampleRate, int16_t level) : rate_(sampleRate), level_(level) {}
  int sampleRate() const { return rate_; }
  // Appends the samples of one tone; a frequency of 0 or less is a rest.
  void Render(const ToneEvent& tone, std::vector<int16_t>& samples);

 private:
  int rate_;
  int16_t level_;
  double phase_ = 0;  // in cycles, 0 to 1
  double owed_ = 0;   // the part of a sample the previous tone left over
};

// A comfortable loudness for a square wave at full scale 32767.
inline constexpr int16_t kToneLevel = 6000;

// Follows, in real time, when the tones handed to a device will have been
// heard. A cue is a run of tones made close together: a tone begins a new
// cue when it comes later after the previous tone ended than that tone
// lasted (and at least a short grace later, for a program that draws
// between the tones of one cue).
class ToneTimeline {
 public:
  // Notes a tone handed over at `now` seconds; true when it begins a cue.
  bool Add(double now, const ToneEvent& tone);
  // Seconds of sound still to be heard at `now`.
  double Backlog(double now) const;

 private:
  bool started_ = false;
  double end_ = 0;
  double lastSeconds_ = 0;
};

// What STACKWISE_AUDIO asks for. An unknown value (or "wav:" without a
// path) asks for silence.
struct AudioChoice {
  enum class Kind { kAuto, kAlsa, kBell, kNone, kWav };
  Kind kind = Kind::kAuto;
  std::string wavPath;
  bool operator==(const AudioChoice&) const = default;
};
AudioChoice ParseAudioSetting(std::string_view setting);

// The backend for a STACKWISE_AUDIO value. A device or file that cannot be
// opened gives silence, quietly: nothing is ever printed.
std::unique_ptr<ToneBackend> ToneBackendFromSetting(std::string_view setting);

// The backend that STACKWISE_AUDIO names; "auto" (or unset) tries the
// sound device and falls back to silence.
std::unique_ptr<ToneBackend> ToneBackendFromEnvironment();

}  // namespace sw
