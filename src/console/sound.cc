/*
 * Records each tone made, logs it when a path is set, and passes it to a replaceable backend.
 */
#include "console/sound.h"

#include <cstdio>
#include <cstdlib>

namespace sw {

Sound::Sound() : backend_(std::make_unique<SilentTones>()) {}
Sound::~Sound() {
  if (backend_) backend_->Drain();
}

void Sound::SetBackend(std::unique_ptr<ToneBackend> backend) {
  // A null backend becomes silence, so Tone and Drain can call backend_ without a check.
  backend_ = backend ? std::move(backend) : std::make_unique<SilentTones>();
}

void Sound::Tone(double hertz, double ticks) {
  ToneEvent tone{hertz, ticks};
  made_.push_back(tone);
  if (!logPath_.empty()) {
    // Closing the log after each tone writes its line out at once.
    if (FILE* log = std::fopen(logPath_.c_str(), "a")) {
      std::fprintf(log, "%g %g\n", hertz, ticks);
      std::fclose(log);
    }
  }
  backend_->Play(tone);
}

void Sound::Drain() { backend_->Drain(); }

std::unique_ptr<ToneBackend> ToneBackendFromEnvironment() {
  return std::make_unique<SilentTones>();
}

}  // namespace sw
