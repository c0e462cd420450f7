#include "platform/wav_tones.h"

#include <unistd.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/file_door.h"

namespace sw {
namespace {

constexpr uint32_t kHeaderBytes = 44;

void PutLittleEndian(std::vector<unsigned char>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void PutTag(std::vector<unsigned char>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

// The recording through the file door: never through a link, never onto
// anything but a regular file.
FILE* OpenRecording(const std::string& path) {
  FileOutcome outcome;
  int fd = OpenToRewrite(path, outcome);
  if (fd < 0) return nullptr;
  FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) ::close(fd);
  return file;
}

}  // namespace

WavTones::WavTones(const std::string& path, int sampleRate)
    : file_(OpenRecording(path)), wave_(sampleRate, kToneLevel) {
  if (file_) WriteHeader();
}

WavTones::~WavTones() {
  if (file_) std::fclose(file_);
}

void WavTones::WriteHeader() {
  uint32_t rate = static_cast<uint32_t>(wave_.sampleRate());
  std::vector<unsigned char> header;
  PutTag(header, "RIFF");
  PutLittleEndian(header, kHeaderBytes - 8 + dataBytes_, 4);
  PutTag(header, "WAVE");
  PutTag(header, "fmt ");
  PutLittleEndian(header, 16, 4);        // size of the format chunk
  PutLittleEndian(header, 1, 2);         // PCM
  PutLittleEndian(header, 1, 2);         // mono
  PutLittleEndian(header, rate, 4);
  PutLittleEndian(header, rate * 2, 4);  // bytes a second
  PutLittleEndian(header, 2, 2);         // bytes a sample
  PutLittleEndian(header, 16, 2);        // bits a sample
  PutTag(header, "data");
  PutLittleEndian(header, dataBytes_, 4);
  std::fseek(file_, 0, SEEK_SET);
  std::fwrite(header.data(), 1, header.size(), file_);
}

void WavTones::Play(const ToneEvent& tone) {
  if (!file_) return;
  std::vector<int16_t> samples;
  wave_.Render(tone, samples);
  // A RIFF file holds at most 4 GB; the rest of a (very long) run is dropped.
  uint64_t room = std::numeric_limits<uint32_t>::max() - kHeaderBytes - dataBytes_;
  samples.resize(std::min<uint64_t>(samples.size(), room / 2));
  if (samples.empty()) return;
  std::vector<unsigned char> bytes;
  bytes.reserve(samples.size() * 2);
  for (int16_t sample : samples) PutLittleEndian(bytes, static_cast<uint16_t>(sample), 2);
  // Written after the last whole sample, so a short write never shifts the rest.
  std::fseek(file_, static_cast<long>(kHeaderBytes + dataBytes_), SEEK_SET);
  size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file_);
  dataBytes_ += static_cast<uint32_t>(written & ~size_t{1});
  WriteHeader();
  std::fflush(file_);
}

}  // namespace sw
