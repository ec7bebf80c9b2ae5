#pragma once
// AudioOutputDevice: where the audio system's mix goes. The default is the null
// device, which takes no samples: playback still advances on the engine clock, so
// play positions, one-shots and "is playing" behave as with a sound card.
//
//   class Capture : public engine::AudioOutputDevice {
//     bool WantsSamples() const override { return true; }
//     void Write(std::span<const float> mix) override { got.insert(got.end(), mix.begin(), mix.end()); }
//     std::vector<float> got;
//   };
//   engine::AudioSystem::Current().SetOutputDevice(std::make_unique<Capture>());
//
// Write is called on the main thread, once per frame, with the frame's interleaved mix.

#include <span>

namespace engine {

class AudioOutputDevice {
 public:
  virtual ~AudioOutputDevice() = default;
  virtual int SampleRate() const { return 48000; }
  virtual int Channels() const { return 2; }
  // False: the system only advances playback and never mixes.
  virtual bool WantsSamples() const = 0;
  virtual void Write(std::span<const float> interleaved) = 0;
};

class NullAudioOutputDevice final : public AudioOutputDevice {
 public:
  bool WantsSamples() const override { return false; }
  void Write(std::span<const float>) override {}
};

}  // namespace engine
