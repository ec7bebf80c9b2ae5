#pragma once
// SdlAudioOutputDevice: the audio system's mix played on the machine's sound card
// through SDL's audio. The format is 32-bit float; the sample rate and channel count
// are what the opened device takes (the mixer follows SampleRate()/Channels()).
//
//   std::string error;
//   if (auto device = engine::SdlAudioOutputDevice::Open(&error)) {
//     engine::AudioSystem::Current().SetOutputDevice(std::move(device));
//   } else {
//     engine::Debug::LogWarning("no sound: {}", error);      // the null device stays
//   }
//
// Write runs on the main thread and only queues the frame's mix; SDL's callback
// thread takes it from a lock-free ring (AudioRingBuffer) and plays silence when the
// ring runs dry. SDL_AUDIODRIVER picks the driver ("dummy" plays into nothing at the
// real rate, which the tests use). Create and destroy on the main thread.

#include "engine/Audio/AudioOutputDevice.h"
#include "engine/Audio/AudioRingBuffer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class SdlAudioOutputDevice final : public AudioOutputDevice {
 public:
  struct Settings {
    int sampleRate = 48000;
    int channels = 2;
    // How far the main thread may run ahead of the card; more is dropped.
    double bufferSeconds = 0.25;
  };
  // Null with `error` set when SDL's audio or a device cannot be opened.
  static std::unique_ptr<SdlAudioOutputDevice> Open(std::string* error);
  static std::unique_ptr<SdlAudioOutputDevice> Open(const Settings& settings, std::string* error);
  ~SdlAudioOutputDevice() override;

  int SampleRate() const override { return sampleRate_; }
  int Channels() const override { return ring_->channels(); }
  bool WantsSamples() const override { return true; }
  void Write(std::span<const float> interleaved) override;

  const std::string& driverName() const { return driver_; }
  // What the card has taken so far (any thread).
  const AudioRingBuffer& ring() const { return *ring_; }

 private:
  SdlAudioOutputDevice() = default;
  static void Callback(void* self, uint8_t* stream, int length);
  uint32_t device_ = 0;
  int sampleRate_ = 48000;
  std::string driver_;
  std::unique_ptr<AudioRingBuffer> ring_;
};

}  // namespace engine
