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
// source while no listener is active give 0. One instance per frame loop (each test
// loop has a fresh one). Main thread only.

#include "engine/Audio/AudioOutputDevice.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/Ref.h"

#include <memory>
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
};

}  // namespace engine
