#include "platform/sound.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <span>
#include <string>
#include <vector>

#include "platform/bell_tones.h"
#include "platform/shared_library.h"
#include "platform/wav_tones.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

struct Wav {
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> samples;
};

uint32_t LittleEndian(const std::string& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Reads a WAV file as a player would, checking that the sizes in the header
// agree with the file.
Wav ReadWav(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Wav wav;
  EXPECT_GE(bytes.size(), 44u);
  if (bytes.size() < 44) return wav;
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(LittleEndian(bytes, 4, 4), bytes.size() - 8);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(bytes.substr(36, 4), "data");
  uint32_t dataBytes = LittleEndian(bytes, 40, 4);
  EXPECT_EQ(dataBytes, bytes.size() - 44);
  wav.format = static_cast<int>(LittleEndian(bytes, 20, 2));
  wav.channels = static_cast<int>(LittleEndian(bytes, 22, 2));
  wav.rate = static_cast<int>(LittleEndian(bytes, 24, 4));
  wav.bits = static_cast<int>(LittleEndian(bytes, 34, 2));
  for (size_t at = 44; at + 1 < bytes.size(); at += 2) {
    wav.samples.push_back(static_cast<int16_t>(LittleEndian(bytes, at, 2)));
  }
  return wav;
}

// The frequency of a square wave from its zero crossings: the distance from
// the first to the last crossing spans whole half periods.
double MeasureHertz(std::span<const int16_t> samples, int rate) {
  std::vector<size_t> crossings;
  for (size_t i = 1; i < samples.size(); ++i) {
    if ((samples[i - 1] < 0) != (samples[i] < 0)) crossings.push_back(i);
  }
  if (crossings.size() < 3) return 0;
  double halfPeriods = static_cast<double>(crossings.size() - 1);
  double seconds = static_cast<double>(crossings.back() - crossings.front()) / rate;
  return halfPeriods / 2 / seconds;
}

size_t SamplesFor(double ticks, int rate) { return std::lround(ticks / kTicksPerSecond * rate); }

class SoundFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("stackwise_sound_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

struct Cue {
  const char* name;
  std::vector<ToneEvent> tones;
};

TEST_F(SoundFiles, WavCuesMeasureTheirFrequenciesAndLastTheirTicks) {
  const Cue cues[] = {
      {"single 400 Hz", {{400, 4}}},
      {"refusal", {{400, 1}, {100, 2}}},
      {"success", {{400, 3}, {300, 3}, {800, 3}}},
      {"alarm", {{550, 4}, {400, 4}}},
      {"high", {{2400, 2}, {1200, 0.8}}},
  };
  for (const Cue& cue : cues) {
    SCOPED_TRACE(cue.name);
    fs::path path = dir_ / "cue.wav";
    Sound sound;
    sound.SetBackend(ToneBackendFromSetting("wav:" + path.string()));
    for (const ToneEvent& tone : cue.tones) sound.Tone(tone.hertz, tone.ticks);

    // Read while the backend is still open: a program killed now leaves this file.
    Wav wav = ReadWav(path);
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bits, 16);
    ASSERT_GT(wav.rate, 0);
    double ticks = 0;
    for (const ToneEvent& tone : cue.tones) ticks += tone.ticks;
    EXPECT_NEAR(static_cast<double>(wav.samples.size()), SamplesFor(ticks, wav.rate), 1.0);

    std::span<const int16_t> rest(wav.samples);
    for (const ToneEvent& tone : cue.tones) {
      size_t count = std::min(SamplesFor(tone.ticks, wav.rate), rest.size());
      EXPECT_NEAR(MeasureHertz(rest.first(count), wav.rate), tone.hertz, tone.hertz * 0.02)
          << tone.hertz << " Hz for " << tone.ticks << " ticks";
      rest = rest.subspan(count);
    }
  }
}

TEST_F(SoundFiles, ManyShortTonesAddUpToTheirWholeDuration) {
  // The rising sweep of the farewell: 161 tones of 0.05 tick, 60.6 samples each.
  fs::path path = dir_ / "sweep.wav";
  {
    WavTones wav(path.string());
    ASSERT_TRUE(wav.ok());
    for (int hertz = 800; hertz <= 2400; hertz += 10) wav.Play({double(hertz), 0.05});
    wav.Play({0, 1});  // a rest is silence of its length
  }
  Wav wav = ReadWav(path);
  size_t sweep = SamplesFor(161 * 0.05, wav.rate);
  EXPECT_NEAR(static_cast<double>(wav.samples.size()), sweep + SamplesFor(1, wav.rate), 1.0);
  auto rest = std::span<const int16_t>(wav.samples).subspan(sweep + 1);
  EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), [](int16_t s) { return s == 0; }));
}

TEST(SoundSetting, ParsesEveryChoice) {
  using Kind = AudioChoice::Kind;
  const struct {
    const char* setting;
    AudioChoice choice;
  } cases[] = {
      {"", {Kind::kAuto, ""}},
      {"auto", {Kind::kAuto, ""}},
      {"alsa", {Kind::kAlsa, ""}},
      {"ALSA", {Kind::kAlsa, ""}},
      {"bell", {Kind::kBell, ""}},
      {"none", {Kind::kNone, ""}},
      {"wav:/tmp/run.wav", {Kind::kWav, "/tmp/run.wav"}},
      {"WAV:a:b.wav", {Kind::kWav, "a:b.wav"}},
      {"wav:", {Kind::kNone, ""}},
      {"wav", {Kind::kNone, ""}},
      {"speaker", {Kind::kNone, ""}},
      {"alsa:hw:0", {Kind::kNone, ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseAudioSetting(c.setting), c.choice) << '"' << c.setting << '"';
  }
}

TEST_F(SoundFiles, SilenceForNoneUnknownAndUnwritableWav) {
  for (std::string setting : {"none", "speaker", "wav:", "wav:/nonexistent/dir/x.wav"}) {
    auto backend = ToneBackendFromSetting(setting);
    EXPECT_NE(dynamic_cast<SilentTones*>(backend.get()), nullptr) << setting;
  }
  fs::path path = dir_ / "run.wav";
  auto backend = ToneBackendFromSetting("wav:" + path.string());
  EXPECT_NE(dynamic_cast<WavTones*>(backend.get()), nullptr);
  EXPECT_TRUE(fs::exists(path));
}

TEST(SoundSetting, SoundDeviceFailsQuietly) {
  // With no sound card (as in a container) this is silence; either way the
  // sound library must not write a word over the screen.
  for (const char* setting : {"auto", "alsa"}) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    { auto backend = ToneBackendFromSetting(setting); }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << setting;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << setting;
  }
}

// libasound is loaded when the device is first opened. Missing, or a
// library in its place without its calls, it is what a machine without a
// sound card gets: silence, and not a word over the screen.
TEST(SoundSetting, SoundLibraryThatCannotBeLoadedIsSilence) {
  for (const char* standIn : {"libasound-missing.so.2", "libc.so.6"}) {
    SharedLibraryStandIn library("libasound.so.2", standIn);
    for (const char* setting : {"auto", "alsa"}) {
      ::testing::internal::CaptureStdout();
      ::testing::internal::CaptureStderr();
      auto backend = ToneBackendFromSetting(setting);
      EXPECT_NE(dynamic_cast<SilentTones*>(backend.get()), nullptr) << setting << " " << standIn;
      backend->Play({440, 1});
      backend->Drain();
      backend.reset();
      EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << setting << " " << standIn;
      EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << setting << " " << standIn;
    }
  }
}

TEST(SoundBell, RingsOncePerCue) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  fcntl(ends[0], F_SETFL, O_NONBLOCK);
  double now = 10;
  BellTones bell(ends[1], true, [&] { return now; });
  auto bells = [&] {
    char buffer[64];
    ssize_t n = read(ends[0], buffer, sizeof buffer);
    return n < 0 ? 0 : static_cast<int>(std::count(buffer, buffer + n, '\a'));
  };

  bell.Play({400, 1});  // the refusal tones, made together: one cue
  bell.Play({100, 2});
  EXPECT_EQ(bells(), 1);

  now += 3 / kTicksPerSecond + 0.1;  // after the cue ended, less than its last tone lasted
  bell.Play({200, 0.05});
  EXPECT_EQ(bells(), 0);

  now += 1;  // well after: a new cue
  bell.Play({550, 4});
  bell.Play({400, 4});
  EXPECT_EQ(bells(), 1);
  close(ends[0]);
}

TEST_F(SoundFiles, ToneLogHoldsEveryToneInOrder) {
  fs::path log = dir_ / "tones.log";
  Sound sound;
  sound.SetLogFile(log.string());
  sound.Tone(400, 1);
  sound.Tone(100, 2);
  sound.Tone(200, 0.05);
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "400 1\n100 2\n200 0.05\n");
  EXPECT_EQ(sound.Made(), (std::vector<ToneEvent>{{400, 1}, {100, 2}, {200, 0.05}}));
}

// The recording and the tone log are outputs the user names: a link in
// their place is never written through, whatever it points at.
TEST_F(SoundFiles, RecordingAndToneLogRefuseALinkInTheirPlace) {
  const fs::path target = dir_ / "own-file";
  std::ofstream(target) << "the user's own bytes";
  fs::create_symlink(target, dir_ / "tones.wav");
  fs::create_symlink(target, dir_ / "tones.log");
  {
    WavTones wav((dir_ / "tones.wav").string());
    EXPECT_FALSE(wav.ok());
    wav.Play({400, 1});
  }
  Sound sound;
  sound.SetLogFile((dir_ / "tones.log").string());
  sound.Tone(400, 1);
  std::ifstream in(target);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "the user's own bytes");
  EXPECT_EQ(sound.Made(), (std::vector<ToneEvent>{{400, 1}}));  // the tone itself is still made
}

}  // namespace
}  // namespace sw
