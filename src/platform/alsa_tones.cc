#include "platform/alsa_tones.h"

#ifdef STACKWISE_HAVE_ALSA

#include <alsa/asoundlib.h>
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/shared_library.h"

namespace sw {
namespace {

// The calls of libasound, loaded when a sound device is first opened: the
// program is not linked to it. Each slot has the type of its call in
// ALSA's own header.
constexpr const char* kAlsaLibrary = "libasound.so.2";

#define STACKWISE_ALSA_CALLS(CALL)                                                            \
  CALL(snd_lib_error_set_handler) CALL(snd_pcm_close) CALL(snd_pcm_delay) CALL(snd_pcm_drain) \
  CALL(snd_pcm_drop) CALL(snd_pcm_nonblock) CALL(snd_pcm_open) CALL(snd_pcm_prepare)          \
  CALL(snd_pcm_recover) CALL(snd_pcm_set_params) CALL(snd_pcm_sw_params)                      \
  CALL(snd_pcm_sw_params_current) CALL(snd_pcm_sw_params_free) CALL(snd_pcm_sw_params_malloc) \
  CALL(snd_pcm_sw_params_set_start_threshold) CALL(snd_pcm_writei)

struct AlsaCalls {
#define STACKWISE_CALL_SLOT(name) decltype(&::name) name = nullptr;
  STACKWISE_ALSA_CALLS(STACKWISE_CALL_SLOT)
#undef STACKWISE_CALL_SLOT
};

bool LoadAlsaCalls(AlsaCalls& calls, std::string& failure) {
  void* library = OpenSharedLibrary(kAlsaLibrary, failure);
  if (library == nullptr) return false;
#define STACKWISE_FIND_ALSA_CALL(name) STACKWISE_FIND_CALL(library, name)
  STACKWISE_ALSA_CALLS(STACKWISE_FIND_ALSA_CALL)
#undef STACKWISE_FIND_ALSA_CALL
  return true;
}

// The table; null when libasound cannot be loaded or lacks one of the calls
// (then no device opens, as on a machine without one).
const AlsaCalls* AlsaLibrary() {
  static auto& table = *new LazyTable<AlsaCalls>(LoadAlsaCalls);
  std::string failure;  // nothing is ever printed: the tones are silence
  return table.Get(failure);
}

constexpr int kSampleRate = 48000;
constexpr unsigned kLatencyMicroseconds = 60000;
// Tones made faster than they can be heard (a key held down on a refused
// command) are dropped beyond this much waiting sound, so the sound never
// lags far behind the screen.
constexpr double kMaxBacklogSeconds = 3.0;
// How long Drain and the close wait beyond the sound still to be heard
// before giving up on a device that has stopped taking samples.
constexpr double kStuckDeviceSeconds = 2.0;

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Blocks the asynchronous signals in this thread while it lives, so the
// threads started meanwhile (ours and the sound library's) never take a
// signal that the main loop waits to notice. Faults still reach the thread
// that caused them.
class AsyncSignalsBlocked {
 public:
  AsyncSignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP}) sigdelset(&all, fault);
    pthread_sigmask(SIG_BLOCK, &all, &saved_);
  }
  ~AsyncSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  AsyncSignalsBlocked(const AsyncSignalsBlocked&) = delete;
  AsyncSignalsBlocked& operator=(const AsyncSignalsBlocked&) = delete;

 private:
  sigset_t saved_;
};

// Opens "default" for 16-bit mono playback that starts with the first
// sample written (a short tone would otherwise wait for a full buffer).
snd_pcm_t* OpenPlaybackDevice(const AlsaCalls& alsa) {
  alsa.snd_lib_error_set_handler(IgnoreAlsaError);
  snd_pcm_t* pcm = nullptr;
  // Opened without blocking, so a device held by another program fails at
  // once instead of hanging the start.
  if (alsa.snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
  bool ready = alsa.snd_pcm_nonblock(pcm, 0) == 0 &&
               alsa.snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                                       kSampleRate, 1, kLatencyMicroseconds) == 0;
  if (ready) {
    snd_pcm_sw_params_t* params = nullptr;
    ready = alsa.snd_pcm_sw_params_malloc(&params) == 0;
    if (ready) {
      ready = alsa.snd_pcm_sw_params_current(pcm, params) == 0 &&
              alsa.snd_pcm_sw_params_set_start_threshold(pcm, params, 1) == 0 &&
              alsa.snd_pcm_sw_params(pcm, params) == 0;
      alsa.snd_pcm_sw_params_free(params);
    }
  }
  if (!ready) {
    alsa.snd_pcm_close(pcm);
    return nullptr;
  }
  return pcm;
}

// What the caller and the worker share. The worker holds it too, so a
// worker stuck in a dead device may be left behind without harm.
struct Player {
  Player(const AlsaCalls& calls, snd_pcm_t* device) : alsa(calls), pcm(device) {}
  ~Player() { alsa.snd_pcm_close(pcm); }

  const AlsaCalls& alsa;  // never unloaded
  snd_pcm_t* pcm;
  std::mutex mutex;
  std::condition_variable wake;     // a tone was queued, or stop
  std::condition_variable settled;  // the worker went idle
  std::deque<ToneEvent> queue;
  bool busy = false;
  bool stop = false;

  void Run();

 private:
  bool Write(const std::vector<int16_t>& samples);
  double BufferedSeconds();
  void PlayQueue(std::unique_lock<std::mutex>& lock);

  SquareWave wave_{kSampleRate, kToneLevel};
  bool broken_ = false;
};

void Player::Run() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [&] { return stop || !queue.empty(); });
    if (stop) break;
    busy = true;
    PlayQueue(lock);
    lock.unlock();
    // A drain plays out what is buffered; prepare makes the device ready
    // for the next cue.
    if (!broken_) {
      alsa.snd_pcm_drain(pcm);
      alsa.snd_pcm_prepare(pcm);
    }
    lock.lock();
    busy = false;
    settled.notify_all();
  }
  lock.unlock();
  alsa.snd_pcm_drop(pcm);
  lock.lock();
  busy = false;
  settled.notify_all();
}

// Plays queued tones until none is left a moment before the buffer runs
// dry: a tone made in that moment follows on without a gap.
void Player::PlayQueue(std::unique_lock<std::mutex>& lock) {
  std::vector<int16_t> samples;
  while (!queue.empty() && !stop) {
    ToneEvent tone = queue.front();
    queue.pop_front();
    lock.unlock();
    samples.clear();
    wave_.Render(tone, samples);
    if (!broken_) broken_ = !Write(samples);
    double linger = broken_ ? 0 : BufferedSeconds() * 0.8;
    lock.lock();
    if (queue.empty() && linger > 0) {
      wake.wait_for(lock, std::chrono::duration<double>(linger),
                    [&] { return stop || !queue.empty(); });
    }
  }
}

// Writes every sample, recovering from an underrun; false when the device
// keeps failing.
bool Player::Write(const std::vector<int16_t>& samples) {
  size_t done = 0;
  int failures = 0;
  while (done < samples.size()) {
    snd_pcm_sframes_t written =
        alsa.snd_pcm_writei(pcm, samples.data() + done, samples.size() - done);
    if (written >= 0) {
      done += static_cast<size_t>(written);
      continue;
    }
    if (++failures > 3 || alsa.snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0) return false;
  }
  return true;
}

double Player::BufferedSeconds() {
  snd_pcm_sframes_t frames = 0;
  if (alsa.snd_pcm_delay(pcm, &frames) < 0 || frames <= 0) return 0;
  return static_cast<double>(frames) / kSampleRate;
}

class AlsaTones : public ToneBackend {
 public:
  AlsaTones(const AlsaCalls& alsa, snd_pcm_t* pcm) : player_(std::make_shared<Player>(alsa, pcm)) {
    worker_ = std::thread([player = player_] { player->Run(); });
  }

  ~AlsaTones() override {
    {
      std::lock_guard lock(player_->mutex);
      player_->stop = true;
      player_->queue.clear();
    }
    player_->wake.notify_all();
    if (WaitSettled(kStuckDeviceSeconds)) {
      worker_.join();
    } else {
      worker_.detach();
    }
  }

  void Play(const ToneEvent& tone) override {
    double now = SteadySeconds();
    {
      std::lock_guard lock(player_->mutex);
      if (timeline_.Backlog(now) > kMaxBacklogSeconds) return;
      timeline_.Add(now, tone);
      player_->queue.push_back(tone);
    }
    player_->wake.notify_one();
  }

  void Drain() override {
    double backlog;
    {
      std::lock_guard lock(player_->mutex);
      backlog = timeline_.Backlog(SteadySeconds());
    }
    WaitSettled(backlog + kStuckDeviceSeconds);
  }

 private:
  // Waits until the worker is idle with nothing queued; false on timeout.
  bool WaitSettled(double seconds) {
    std::unique_lock lock(player_->mutex);
    return player_->settled.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
      return !player_->busy && (player_->queue.empty() || player_->stop);
    });
  }

  std::shared_ptr<Player> player_;
  std::thread worker_;
  ToneTimeline timeline_;  // guarded by the player's mutex
};

}  // namespace

std::unique_ptr<ToneBackend> OpenAlsaTones() {
  AsyncSignalsBlocked blocked;
  const AlsaCalls* alsa = AlsaLibrary();
  if (alsa == nullptr) return nullptr;
  snd_pcm_t* pcm = OpenPlaybackDevice(*alsa);
  if (!pcm) return nullptr;
  return std::make_unique<AlsaTones>(*alsa, pcm);
}

}  // namespace sw

#else  // built without ALSA

namespace sw {

std::unique_ptr<ToneBackend> OpenAlsaTones() { return nullptr; }

}  // namespace sw

#endif
