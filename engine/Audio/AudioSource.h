#pragma once
// AudioSource: plays audio clips on a scene object: one assigned clip (play, pause,
// stop, loop, time) and any number of one-shots mixed over it, at a volume and pitch,
// flat (2D) or by distance to the listener (3D roll-off), through a mixer group.
//
//   auto* src = obj->AddComponent<engine::AudioSource>();
//   src->SetPlayOnAwake(false);
//   src->SetClip(clip);
//   src->SetLoop(true);
//   src->Play();                            // src->isPlaying() until stopped (or the end, without loop)
//   src->PlayOneShot(tap, 0.8f);            // mixes with what plays; the clip stays assigned
//   src->SetSpatialBlend(1.f);              // fully positional
//
// Playback advances once per frame, after LateUpdate, by the frame's unscaled time ×
// pitch (AudioSystem). isPlaying() is true while the assigned clip plays or any
// one-shot still sounds; Stop ends both, Pause holds both. Clips are shared: a clip
// that is destroyed while it plays falls silent and ends. Main thread only.

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Scene/Component.h"

#include <memory>
#include <vector>

namespace engine {

enum class AudioRolloffMode { Logarithmic, Linear };

class AudioSource : public Behaviour {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);
  HV_CLONEABLE(AudioSource)

  /* CLIP AND PLAYBACK */
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<AudioClip> clip);  // stops the assigned clip
  void Play();                                    // from the start (or from time set while stopped)
  void Stop();                                    // the clip and every one-shot
  void Pause();
  void UnPause();
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.f);
  bool isPlaying() const { return (playing_ && !paused_) || (!oneShots_.empty() && !paused_); }
  bool isPaused() const { return paused_; }
  // Seconds into the assigned clip; setting it moves the play position.
  float time() const;
  void SetTime(float seconds);
  int64_t timeSamples() const { return static_cast<int64_t>(position_); }
  size_t ActiveOneShotCount() const { return oneShots_.size(); }
  // Of those, the ones playing `clip`.
  size_t ActiveOneShotCount(const AudioClip& clip) const;

  /* SETTINGS */
  float volume() const { return volume_; }
  void SetVolume(float v);                 // clamped to 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float p);                  // negative values are taken as 0
  bool loop() const { return loop_; }
  void SetLoop(bool on) { loop_ = on; }
  bool mute() const { return mute_; }
  void SetMute(bool on) { mute_ = on; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
  int priority() const { return priority_; }
  void SetPriority(int p);                 // 0 (highest) .. 256 (lowest)
  AudioMixerGroup* outputAudioMixerGroup() const;
  void SetOutputAudioMixerGroup(AudioMixerGroup* group);

  /* 3D */
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);       // 0 flat .. 1 positional
  float minDistance() const { return minDistance_; }
  void SetMinDistance(float d);
  float maxDistance() const { return maxDistance_; }
  void SetMaxDistance(float d);
  AudioRolloffMode rolloffMode() const { return rolloffMode_; }
  void SetRolloffMode(AudioRolloffMode m) { rolloffMode_ = m; }
  float dopplerLevel() const { return dopplerLevel_; }
  void SetDopplerLevel(float d) { dopplerLevel_ = d < 0.f ? 0.f : d; }
  // Distance attenuation at `distance` from the listener, 0..1, for the roll-off set.
  float Attenuation(float distance) const;

  /* INTERNAL: the audio system's per-frame step */
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    double position = 0;  // frames into the clip
    float volumeScale = 1.f;
  };
  // Advances by `seconds`; when `mix` is not empty, adds this source's sound (before
  // gain) times `gain` into it (interleaved, `outChannels`, at `outRate`).
  void Advance(double seconds, std::span<float> mix, int outChannels, int outRate, float gain);

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  static bool AdvanceVoice(Voice& v, double frames, bool loop, std::span<float> mix, int outChannels, double step,
                           float gain);

  std::shared_ptr<AudioClip> clip_;
  double position_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  std::vector<Voice> oneShots_;
  float volume_ = 1.f;
  float pitch_ = 1.f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;
  int priority_ = 128;
  AudioMixerGroup* group_ = nullptr;
  Ref<AudioMixer> groupMixer_;
  float spatialBlend_ = 0.f;
  float minDistance_ = 1.f;
  float maxDistance_ = 500.f;
  AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
  float dopplerLevel_ = 1.f;
};

}  // namespace engine
