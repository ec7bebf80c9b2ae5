#pragma once
// AudioClip: a sound held in memory as interleaved float samples (-1..1), with its
// frame count, channel count and sample rate, decoded from WAV (PCM 8, 16, 24 and
// 32 bit, 32 and 64 bit float), Ogg Vorbis or MP3 bytes.
//
//   auto clip = engine::AudioClip::Decode(bytes, engine::AudioType::Unknown, "bgm_01");
//   double seconds = clip->length();               // frames / frequency
//   std::vector<float> block(256 * clip->channels());
//   clip->GetData(block, 0);                        // the first 256 frames
//   clip->Destroy();                                // frees the samples; IsAlive() false
//
// Decode throws FormatException for bytes that are not a sound of the given type
// (AudioType::Unknown sniffs the type from the first bytes). A clip is immutable
// once made, except for Destroy and a ring's WritableData; reading the samples of a destroyed clip throws
// InvalidOperationException. Decoding may run on any thread; clips are otherwise
// used on the main thread.

#include "engine/Scene/Ref.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AudioType { Unknown, Wav, OggVorbis, Mpeg };

class AudioClip : public EngineObject {
 public:
  // `samples` interleaved, samples.size() a multiple of `channels`.
  AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);
  ~AudioClip() override;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  /* DECODING */
  static std::shared_ptr<AudioClip> Decode(std::span<const uint8_t> bytes, AudioType type = AudioType::Unknown,
                                           std::string name = {});
  static std::shared_ptr<AudioClip> DecodeWav(std::span<const uint8_t> bytes, std::string name = {});
  static std::shared_ptr<AudioClip> DecodeOggVorbis(std::span<const uint8_t> bytes, std::string name = {});
  static std::shared_ptr<AudioClip> DecodeMpeg(std::span<const uint8_t> bytes, std::string name = {});
  // The type the first bytes announce (RIFF/WAVE, OggS, an ID3 tag or an MPEG frame sync).
  static AudioType Sniff(std::span<const uint8_t> bytes);
  // The type a file name's extension names (".wav", ".ogg", ".mp3", any case); else Unknown.
  static AudioType TypeOfPath(std::string_view path);

  /* PROPERTIES */
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  int64_t samples() const { return frames_; }  // frames: one sample per channel
  double length() const { return frequency_ > 0 ? static_cast<double>(frames_) / frequency_ : 0.0; }

  /* SAMPLES */
  // Copies interleaved samples from frame `offsetFrames` into `out` (whole frames);
  // the part past the end of the clip is left untouched. False when the clip is gone.
  bool GetData(std::span<float> out, int64_t offsetFrames) const;
  const std::vector<float>& Data() const;
  // The samples to write: for a clip played as a ring that its owner refills on the
  // main thread between mixes (a streamed sound). Its length never changes.
  std::span<float> WritableData();

  // Frees the samples now; afterwards IsAlive() is false. Idempotent.
  void Destroy();
  // Clips made and not yet destroyed or freed (for leak tests).
  static int LiveCount() { return live_.load(); }

 private:
  std::string name_;
  int channels_ = 0;
  int frequency_ = 0;
  int64_t frames_ = 0;
  std::vector<float> data_;
  bool counted_ = true;
  static std::atomic<int> live_;
};

}  // namespace engine
