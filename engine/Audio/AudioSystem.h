#pragma once
// AudioSystem: the frame loop's audio: it keeps the loop's audio sources and
// listeners, advances their playback once per frame (after LateUpdate) on the
// engine clock's unscaled time, and mixes into the output device when that device
// takes samples (the null device, the default, takes none).
//
//   auto& audio = engine::AudioSystem::Current();
//   float g = audio.GainOf(*source);        // what the listener hears of it, 0..1
//   audio.SetOutputDevice(std::make_unique<MyDevice>());
//
// A source's gain is volume × its mixer group's gain (with parents) × the distance
// attenuation blended by its spatial blend; a muted source, a disabled one and any
// source while no listener is active give 0. The mix goes out through a limiter that
// keeps its peaks at MixCeiling (1 dB under full scale): a quiet mix passes unchanged, a
// louder one is turned down at once and comes back over about a tenth of a second, so
// sounds over the music never clip. One instance per frame loop (each test loop has a
// fresh one). Main thread only.

#include "engine/Audio/AudioOutputDevice.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/Ref.h"

#include <memory>
#include <span>
#include <vector>

namespace engine {

class AudioListener;
class AudioSource;

class AudioSystem {
 public:
  explicit AudioSystem(FrameLoop& loop);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;
  static AudioSystem& Current();

  void SetOutputDevice(std::unique_ptr<AudioOutputDevice> device);
  AudioOutputDevice& OutputDevice() const { return *device_; }

  // The first active and enabled listener, or null.
  AudioListener* ActiveListener() const;
  float GainOf(const AudioSource& source) const;
  size_t SourceCount() const;

  static constexpr float MixCeiling = 0.891f;  // -1 dBFS
  // The limiter's gain now (1: not limiting).
  float limiterGain() const { return limiterGain_; }

  /* INTERNAL */
  void Register(AudioSource* source);
  void Register(AudioListener* listener);
  // One step of `seconds` (what the frame handler runs each frame).
  void Step(double seconds);

 private:
  FrameLoop& loop_;
  FrameLoop::HandlerId handler_ = 0;
  std::unique_ptr<AudioOutputDevice> device_;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioListener>> listeners_;
  double pendingFrames_ = 0;
  std::vector<float> mix_;
  float limiterGain_ = 1.f;
  void Limit(std::span<float> mix, int channels, int rate);
};

}  // namespace engine
