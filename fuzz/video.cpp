// Video files (engine/Media/VideoDecoder, FFmpeg behind the decoder module): any bytes,
// as a world's video address could serve them, are probed, opened, decoded for a few
// frames and their sound read, or refused with VideoException. The decoder reads files,
// so each input goes to a temporary file of its own.

#include "FuzzCheck.h"

#include "engine/Media/VideoDecoder.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

struct TempFile {
  std::string path;
  explicit TempFile(std::span<const std::uint8_t> bytes) {
    const char* dir = std::getenv("TMPDIR");
    path = std::string(dir && *dir ? dir : "/tmp") + "/hv-fuzz-video-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) {
      path.clear();
      return;
    }
    size_t written = 0;
    while (written < bytes.size()) {
      const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
      if (n <= 0) break;
      written += static_cast<size_t>(n);
    }
    close(fd);
  }
  ~TempFile() {
    if (!path.empty()) std::remove(path.c_str());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  engine::VideoDecoder::ProbeHeader(bytes);
  TempFile file(bytes);
  if (file.path.empty()) return 0;
  const engine::VideoDecoderOptions options{.allowFiles = true, .maxAudioBytes = int64_t{1} << 20};
  try {
    auto decoder = engine::VideoDecoder::Open(file.path, options);
    const auto& info = decoder->info();
    HV_FUZZ_CHECK(info.width > 0 && info.width <= engine::VideoLimits::MaxDimension);
    HV_FUZZ_CHECK(info.height > 0 && info.height <= engine::VideoLimits::MaxDimension);
    decoder->Start(0);
    engine::VideoFrame frame;
    // The decoder runs on a thread of its own: a few frames, or a short wait for them.
    int frames = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (frames < 3 && std::chrono::steady_clock::now() < until) {
      if (decoder->TakeFrame(frame.time + 0.1, frame)) {
        HV_FUZZ_CHECK(frame.rgba.size() == size_t(frame.width) * size_t(frame.height) * 4);
        ++frames;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
  } catch (const engine::VideoException&) {
  }
  try {
    if (auto audio = engine::VideoDecoder::DecodeAudio(file.path, options)) {
      HV_FUZZ_CHECK(audio->channels >= 1 && audio->channels <= 2);
    }
  } catch (const engine::VideoException&) {
  }
  return 0;
}
