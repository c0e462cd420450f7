/*
 * Takes tones from the program and passes them to a backend, after recording them and, if a log
 * file is set, logging them. The backend is chosen by parsing a setting and opening what it names,
 * with silence wherever that fails, so Sound holds a usable backend at all times. SquareWave and
 * ToneTimeline do the arithmetic of samples and of playing time; both carry state from tone to
 * tone, so tones must reach them in playing order.
 */
#include "platform/sound.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/alsa_tones.h"
#include "platform/bell_tones.h"
#include "platform/file_door.h"
#include "platform/wav_tones.h"

namespace sw {

double ToneSeconds(const ToneEvent& tone) { return std::max(0.0, tone.ticks) / kTicksPerSecond; }

Sound::Sound() : backend_(std::make_unique<SilentTones>()) {}
Sound::~Sound() {
  if (backend_) backend_->Drain();
}

void Sound::SetBackend(std::unique_ptr<ToneBackend> backend) {
  if (backend_) backend_->Drain();
  // Null becomes silence, which lets Tone and Drain call the backend unchecked.
  backend_ = backend ? std::move(backend) : std::make_unique<SilentTones>();
}

void Sound::Tone(double hertz, double ticks) {
  ToneEvent tone{hertz, ticks};
  // The record of tones made is for tests; a long session keeps only the recent ones.
  if (made_.size() >= 65536) made_.erase(made_.begin(), made_.begin() + 32768);
  made_.push_back(tone);
  if (!logPath_.empty()) {
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%g %g\n", hertz, ticks);
    // A log that cannot be written (or is a link) loses the line, not the tone.
    AppendWhole(logPath_, std::string_view(line, static_cast<size_t>(length)), Durability::kUnflushed);
  }
  backend_->Play(tone);
}

void Sound::Drain() { backend_->Drain(); }

void SquareWave::Render(const ToneEvent& tone, std::vector<int16_t>& samples) {
  // At 8000 samples a second, one tick is 439.56 samples: 439 are written and 0.56 is owed, so the
  // next such tone comes to 440.12 and gets 440.
  double exact = ToneSeconds(tone) * rate_ + owed_;
  auto count = static_cast<size_t>(exact);
  owed_ = exact - static_cast<double>(count);
  if (tone.hertz <= 0) {
    samples.insert(samples.end(), count, 0);
    return;
  }
  double step = tone.hertz / rate_;
  samples.reserve(samples.size() + count);
  for (size_t i = 0; i < count; ++i) {
    samples.push_back(phase_ < 0.5 ? level_ : static_cast<int16_t>(-level_));
    phase_ += step;
    // Taking off the whole part keeps the phase below 1 even when a high frequency steps more than
    // one cycle per sample.
    phase_ -= std::floor(phase_);
  }
}

namespace {

// Tones of one cue may be made with a little drawing in between.
constexpr double kCueGraceSeconds = 0.05;

}  // namespace

bool ToneTimeline::Add(double now, const ToneEvent& tone) {
  // Judged before the fields below change, since it needs the previous tone's end and length.
  // After a 0.5 second tone ending at 10.5, a tone at 10.8 continues the cue and one at 11.2
  // begins another.
  bool newCue = !started_ || now > end_ + std::max(lastSeconds_, kCueGraceSeconds);
  started_ = true;
  lastSeconds_ = ToneSeconds(tone);
  // A tone handed over early queues behind the sound still playing; a late one starts at `now`.
  end_ = std::max(now, end_) + lastSeconds_;
  return newCue;
}

double ToneTimeline::Backlog(double now) const {
  return started_ ? std::max(0.0, end_ - now) : 0.0;
}

AudioChoice ParseAudioSetting(std::string_view setting) {
  using Kind = AudioChoice::Kind;
  // Without a colon the word is the whole setting, so a word shorter than the setting means that a
  // colon was there.
  std::string word(setting.substr(0, setting.find(':')));
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (word == "wav" && word.size() < setting.size()) {
    // Taken from the setting itself, so the path keeps its case and any further colons.
    std::string path(setting.substr(word.size() + 1));
    if (path.empty()) return {Kind::kNone, ""};
    return {Kind::kWav, path};
  }
  if (word.size() < setting.size()) return {Kind::kNone, ""};
  if (word.empty() || word == "auto") return {Kind::kAuto, ""};
  if (word == "alsa") return {Kind::kAlsa, ""};
  if (word == "bell") return {Kind::kBell, ""};
  return {Kind::kNone, ""};
}

std::unique_ptr<ToneBackend> ToneBackendFromSetting(std::string_view setting) {
  AudioChoice choice = ParseAudioSetting(setting);
  std::unique_ptr<ToneBackend> backend;
  switch (choice.kind) {
    case AudioChoice::Kind::kAuto:
    case AudioChoice::Kind::kAlsa:
      backend = OpenAlsaTones();
      break;
    case AudioChoice::Kind::kBell:
      backend = OpenBellTones();
      break;
    case AudioChoice::Kind::kWav: {
      auto wav = std::make_unique<WavTones>(choice.wavPath);
      if (wav->ok()) backend = std::move(wav);
      break;
    }
    case AudioChoice::Kind::kNone:
      break;
  }
  if (!backend) backend = std::make_unique<SilentTones>();
  return backend;
}

std::unique_ptr<ToneBackend> ToneBackendFromEnvironment() {
  const char* setting = std::getenv("STACKWISE_AUDIO");
  return ToneBackendFromSetting(setting ? setting : "");
}

}  // namespace sw
