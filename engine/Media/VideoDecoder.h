#pragma once
// VideoDecoder: the pictures and sound of a video file or address, on FFmpeg's
// libraries. Opening reads the container's header and checks it against the limits;
// the pictures are then decoded on a thread of the decoder's own into a short queue of
// RGBA frames (rows bottom first, as textures store them), which the main thread takes
// by presentation time. The sound is decoded whole, once, into interleaved floats at
// no more than MaxAudioRate and within MaxAudioBytes: a longer track is cut there.
//
//   auto decoder = engine::VideoDecoder::Open(url, {});      // throws VideoException
//   decoder->Start(0.0);
//   engine::VideoFrame frame;
//   if (decoder->TakeFrame(player->time(), frame)) texture->LoadRawTextureData(frame.rgba);
//
// The queue holds at most QueueLength frames, so a stalled reader holds the decoder
// back instead of filling memory. Frames whose time has passed when they are taken are
// counted as dropped. Open also decodes the first picture, so that a start from the
// beginning has it queued at once instead of passing over it while the thread catches
// up. Open and DecodeAudio block: call them on a worker thread.
//
// Thread-safety: Open, DecodeAudio and ProbeHeader may run on any thread; Start, Seek,
// TakeFrame and the counters on one thread at a time (the player's main thread). The
// destructor stops and joins the decoding thread.
//
// FFmpeg's libraries (some sixty with theirs) cost a start about 30 ms to map and bind,
// so they live in a module of their own (VideoDecoderModule.h), loaded at the first
// Open: the classes here are the program's interfaces, which the module implements.

#include "engine/Core/Exception.h"
#include "engine/Media/VideoPlayer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct VideoLimits {
  // Per side and in all: a 1080p video fits, a hostile header asking for more is refused.
  static constexpr int MaxDimension = 4096;
  static constexpr int64_t MaxPixels = int64_t{2048} * 2048;
  // Longer files are refused.
  static constexpr double MaxSeconds = 30.0 * 60.0;
  // Decoded sound is held whole: higher rates are resampled down, and what lies past
  // the byte budget (about 170 s of stereo at 48 kHz) is cut.
  static constexpr int MaxAudioRate = 48000;
  static constexpr int64_t MaxAudioBytes = int64_t{64} << 20;
  // The size a container may announce (unknown sizes pass; the read stops there too).
  static constexpr int64_t MaxBytes = int64_t{256} << 20;
};

struct VideoFrame {
  double time = 0;  // seconds
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width × height × 4, rows bottom first
};

struct DecodedAudio {
  int channels = 0;
  int frequency = 0;
  std::vector<float> samples;  // interleaved
  bool cut = false;            // the track went on past the budget
};

struct VideoDecoderOptions {
  // Local files are for tools and tests; players take network addresses only.
  bool allowFiles = false;
  // The decoded sound's budget in bytes.
  int64_t maxAudioBytes = VideoLimits::MaxAudioBytes;
};

// The first audio track, decoded as it plays: a thread of its own keeps at most
// AheadSeconds decoded past what was taken, so a track of any length holds that much.
// Frames come at most two channels and at most MaxAudioRate, as DecodeAudio gives.
//
//   auto sound = VideoSound::Open(url, options);    // none: the video has no sound
//   sound->Start(12.5);                              // decodes from there
//   size_t frames = sound->Take(buffer);             // what is ready, in order
//
// Open throws VideoException as VideoDecoder::Open does; a track that breaks later ends
// there (AtEnd). Start, Take and AtEnd may be called from any one thread.
class VideoSound {
 public:
  static constexpr double AheadSeconds = 1.0;

  static std::unique_ptr<VideoSound> Open(const std::string& url, VideoDecoderOptions options);
  virtual ~VideoSound();
  VideoSound(const VideoSound&) = delete;
  VideoSound& operator=(const VideoSound&) = delete;

  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Drops what is decoded and goes on from `seconds` of the track.
  virtual void Start(double seconds) = 0;
  // Moves the decoded frames that follow the last taken into `out` (whole frames),
  // returning how many.
  virtual size_t Take(std::span<float> out) = 0;
  // Everything up to the end of the track has been taken.
  virtual bool AtEnd() const = 0;
  // Decoded and not taken, in frames.
  virtual size_t Queued() const = 0;

 protected:
  VideoSound(int channels, int frequency) : channels_(channels), frequency_(frequency) {}

 private:
  int channels_ = 0;
  int frequency_ = 0;
};

class VideoDecoder {
 public:
  static constexpr size_t QueueLength = 6;

  virtual ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Throws VideoException when the address is refused, does not open, holds no video
  // stream, or lies beyond the limits.
  static std::unique_ptr<VideoDecoder> Open(const std::string& url, VideoDecoderOptions options);
  // The first audio track as floats (at most two channels, at most MaxAudioRate), or
  // none without one; cut (and logged once) at the budget. Throws VideoException as
  // Open does.
  static std::optional<DecodedAudio> DecodeAudio(const std::string& url, VideoDecoderOptions options);
  // True when the bytes begin like an MP4 file (an "ftyp" box at offset 4).
  static bool ProbeHeader(std::span<const uint8_t> bytes);

  const VideoInfo& info() const { return info_; }

  // Starts the decoding thread at `seconds`; again after a Stop it starts anew.
  virtual void Start(double seconds) = 0;
  // Drops the queue and decodes from the key frame before `seconds`, skipping to it.
  virtual void Seek(double seconds) = 0;
  // The latest queued frame whose time is at most `seconds` (earlier ones are
  // dropped); false when none is due yet.
  virtual bool TakeFrame(double seconds, VideoFrame& out) = 0;
  virtual uint64_t droppedFrames() const = 0;
  virtual uint64_t decodedFrames() const = 0;
  // The decoding thread reached the end of the file.
  virtual bool atEnd() const = 0;

 protected:
  explicit VideoDecoder(const VideoInfo& info) : info_(info) {}

 private:
  VideoInfo info_;
};

}  // namespace engine
