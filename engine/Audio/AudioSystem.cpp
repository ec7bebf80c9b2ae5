/*
 * Runs the audio step of a frame loop: it forgets sources and listeners that are gone, lets each
 * active source add its sound to one shared buffer, limits that buffer and writes it to the output
 * device. Sources and listeners register themselves when created. If the device takes no samples,
 * the step still advances playback with an empty mix, so play state does not depend on the device.
 */
#include "engine/Audio/AudioSystem.h"

#include "engine/Audio/AudioListener.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// After the behaviours' LateUpdate: what a frame started plays from this frame on.
constexpr int kStepOrder = 900;
}  // namespace

void AudioListener::OnCreate() { AudioSystem::Current().Register(this); }

AudioSystem::AudioSystem(FrameLoop& loop) : loop_(loop), device_(std::make_unique<NullAudioOutputDevice>()) {
  handler_ = loop.AddHandler(Phase::LateUpdate, [this] { Step(loop_.Time().unscaledDeltaTime); }, kStepOrder);
}

// The handler captures this, so it must not outlive the system.
AudioSystem::~AudioSystem() { loop_.RemoveHandler(handler_); }

AudioSystem& AudioSystem::Current() { return FrameLoop::Current().Service<AudioSystem>(); }

void AudioSystem::SetOutputDevice(std::unique_ptr<AudioOutputDevice> device) {
  // Null falls back to the null device, so device_ is never empty and Step can use it unchecked.
  device_ = device ? std::move(device) : std::make_unique<NullAudioOutputDevice>();
  // The leftover fraction was counted at the old device's rate.
  pendingFrames_ = 0;
}

void AudioSystem::Register(AudioSource* source) { sources_.emplace_back(source); }
void AudioSystem::Register(AudioListener* listener) { listeners_.emplace_back(listener); }

size_t AudioSystem::SourceCount() const {
  return static_cast<size_t>(std::count_if(sources_.begin(), sources_.end(), [](const auto& s) { return s.Get(); }));
}

AudioListener* AudioSystem::ActiveListener() const {
  for (const auto& l : listeners_) {
    if (AudioListener* listener = l.Get(); listener && listener->IsActiveAndEnabled()) return listener;
  }
  return nullptr;
}

float AudioSystem::GainOf(const AudioSource& source) const {
  if (source.mute() || !source.IsActiveAndEnabled()) return 0.f;
  AudioListener* listener = ActiveListener();
  if (!listener) return 0.f;
  float gain = source.volume();
  if (AudioMixerGroup* group = source.outputAudioMixerGroup()) gain *= group->EffectiveGain();
  if (source.spatialBlend() > 0.f) {
    const float distance = (source.transform().position() - listener->transform().position()).magnitude();
    const float blend = source.spatialBlend();
    // With blend 0.5 and attenuation 0.4 the factor is 0.5 + 0.2 = 0.7.
    gain *= (1.f - blend) + blend * source.Attenuation(distance);
  }
  return gain;
}

void AudioSystem::Step(double seconds) {
  std::erase_if(sources_, [](const Ref<AudioSource>& s) { return s.Get() == nullptr; });
  std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return l.Get() == nullptr; });
  // Comes after the clean-up, so dead references are dropped even when no time has passed.
  if (seconds <= 0) return;
  std::span<float> mix;
  const int channels = std::max(device_->Channels(), 1);
  const int rate = std::max(device_->SampleRate(), 1);
  if (device_->WantsSamples()) {
    pendingFrames_ += seconds * rate;
    const auto frames = static_cast<size_t>(pendingFrames_);
    // Carries the part frame over so that rounding never drifts: at 44100 Hz, 0.016 s is 705.6
    // frames, so 705 go out now and 706 on the next such step.
    pendingFrames_ -= static_cast<double>(frames);
    mix_.assign(frames * static_cast<size_t>(channels), 0.f);
    mix = mix_;
  }
  // Copied: a source's step may not add or drop sources, but stay safe if it does.
  const auto sources = sources_;
  for (const auto& ref : sources) {
    AudioSource* source = ref.Get();
    // A disabled source holds its place, whereas a muted one advances silently.
    if (!source || !source->IsActiveAndEnabled()) continue;
    source->Advance(seconds, mix, channels, rate, mix.empty() ? 0.f : GainOf(*source));
  }
  if (!mix.empty()) {
    Limit(mix, channels, rate);
    device_->Write(mix);
  }
}

void AudioSystem::Limit(std::span<float> mix, int channels, int rate) {
  // Back towards no limiting with a time constant of 0.1 s.
  const float release = 1.f - std::exp(-1.f / (0.1f * static_cast<float>(rate)));
  const auto ch = static_cast<size_t>(channels);
  for (size_t at = 0; at + ch <= mix.size(); at += ch) {
    float peak = 0.f;
    // One peak for all channels of a frame gives them the same gain, which keeps the stereo
    // balance.
    for (size_t c = 0; c < ch; ++c) peak = std::max(peak, std::abs(mix[at + c]));
    limiterGain_ += (1.f - limiterGain_) * release;
    // Checked after the release above, so recovery cannot lift a peak over the ceiling. A peak of
    // 1.3 sets the gain to 0.891 / 1.3, about 0.685.
    if (peak * limiterGain_ > MixCeiling) limiterGain_ = MixCeiling / peak;
    if (limiterGain_ < 1.f) {
      for (size_t c = 0; c < ch; ++c) mix[at + c] *= limiterGain_;
    }
  }
}

}  // namespace engine
