/*
 * Holds the play state of one assigned clip and a list of one-shot voices, and turns elapsed time
 * into mixed samples. The playback calls only change flags, the position in clip frames and the
 * voice list; sound is made and playback moves on in Advance, which the audio system calls with
 * the gain it has worked out. Advance passes the assigned clip and the one-shots through the same
 * AdvanceVoice, whose result says whether a voice goes on.
 */
#include "engine/Audio/AudioSource.h"

#include "engine/Audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Copies the settings and shares the clip, but leaves position, playing, paused and one-shots at
// their defaults, so a copy starts stopped at frame 0. A new setting must be added here by hand,
// or copies fall back to its default.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      mute_(other.mute_),
      playOnAwake_(other.playOnAwake_),
      priority_(other.priority_),
      group_(other.group_),
      groupMixer_(other.groupMixer_),
      spatialBlend_(other.spatialBlend_),
      minDistance_(other.minDistance_),
      maxDistance_(other.maxDistance_),
      rolloffMode_(other.rolloffMode_),
      dopplerLevel_(other.dopplerLevel_) {}

void AudioSource::OnCreate() { AudioSystem::Current().Register(this); }

void AudioSource::OnEnable() {
  // A paused clip still has playing_ set, so enabling the source again neither restarts nor
  // resumes it.
  if (playOnAwake_ && clip_ && !playing_) Play();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Assigning the clip already in place must not interrupt it. A different clip resets playback,
  // while one-shots carry on.
  if (clip == clip_) return;
  playing_ = false;
  paused_ = false;
  position_ = 0;
  clip_ = std::move(clip);
}

void AudioSource::Play() {
  if (!clip_ || !clip_->IsAlive()) return;
  // A time set while stopped is where play starts; a playing (or paused) clip restarts.
  if (playing_) position_ = 0;
  playing_ = true;
  paused_ = false;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  position_ = 0;
  oneShots_.clear();
}

void AudioSource::Pause() {
  // Ignored when there is nothing to hold, so an idle source does not become paused.
  if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip || !clip->IsAlive()) return;
  // One flag pauses everything, so a new one-shot also resumes a held clip and earlier one-shots.
  paused_ = false;
  oneShots_.push_back(Voice{std::move(clip), 0.0, volumeScale});
}

size_t AudioSource::ActiveOneShotCount(const AudioClip& clip) const {
  return static_cast<size_t>(
      std::count_if(oneShots_.begin(), oneShots_.end(), [&](const Voice& v) { return v.clip.get() == &clip; }));
}

float AudioSource::time() const {
  if (!clip_ || clip_->frequency() <= 0) return 0.f;
  return static_cast<float>(position_ / clip_->frequency());
}

void AudioSource::SetTime(float seconds) {
  if (!clip_) return;
  const double frames = static_cast<double>(std::max(0.f, seconds)) * clip_->frequency();
  // With a 1 s clip at 100 Hz, SetTime(2.5) asks for frame 250 and is held at 100, the end.
  position_ = std::min(frames, static_cast<double>(clip_->samples()));
}

void AudioSource::SetVolume(float v) { volume_ = std::clamp(v, 0.f, 1.f); }
void AudioSource::SetPitch(float p) { pitch_ = std::max(0.f, p); }
void AudioSource::SetPriority(int p) { priority_ = std::clamp(p, 0, 256); }
void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = std::clamp(blend, 0.f, 1.f); }
void AudioSource::SetMinDistance(float d) { minDistance_ = std::max(0.f, d); }
void AudioSource::SetMaxDistance(float d) { maxDistance_ = std::max(0.f, d); }

// group_ is a raw pointer, so it is handed out only while the reference to its mixer still holds.
AudioMixerGroup* AudioSource::outputAudioMixerGroup() const { return groupMixer_ ? group_ : nullptr; }

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group) {
  group_ = group;
  groupMixer_ = Ref<AudioMixer>(group ? group->audioMixer() : nullptr);
}

float AudioSource::Attenuation(float distance) const {
  // The tiny floor keeps the inverse roll-off from dividing zero by zero when both distances are
  // 0.
  const float minD = std::max(minDistance_, 1e-6f);
  const float maxD = std::max(maxDistance_, minD);
  if (distance <= minD) return 1.f;
  if (rolloffMode_ == AudioRolloffMode::Linear) {
    if (distance >= maxD) return 0.f;
    return maxD > minD ? 1.f - (distance - minD) / (maxD - minD) : 0.f;
  }
  // Inverse distance, held at its value at the maximum distance beyond it.
  return minD / std::min(distance, maxD);
}

// Mixing walks a local position by `step` per output frame, while v.position moves by `frames`
// whether or not anything was mixed. Playback therefore keeps time at zero gain or without a mix.
// Returns false once the voice has ended.
bool AudioSource::AdvanceVoice(Voice& v, double frames, bool loop, std::span<float> mix, int outChannels,
                               double step, float gain) {
  const AudioClip& clip = *v.clip;
  const double length = static_cast<double>(clip.samples());
  if (!clip.IsAlive() || length <= 0) return false;
  if (!mix.empty() && gain > 0.f) {
    const auto& data = clip.Data();
    const int ch = clip.channels();
    const size_t outFrames = mix.size() / static_cast<size_t>(outChannels);
    double pos = v.position;
    for (size_t f = 0; f < outFrames; ++f) {
      if (pos >= length) {
        if (!loop) break;
        pos = std::fmod(pos, length);
      }
      const auto i0 = static_cast<int64_t>(pos);
      // The last frame blends into frame 0 when looping, which keeps the seam smooth, and into
      // itself otherwise.
      const int64_t i1 = i0 + 1 < clip.samples() ? i0 + 1 : (loop ? 0 : i0);
      const auto t = static_cast<float>(pos - static_cast<double>(i0));
      for (int c = 0; c < outChannels; ++c) {
        // Clip channels repeat across the outputs: a mono clip feeds both sides of a stereo mix.
        const int src = c % ch;
        const float a = data[static_cast<size_t>(i0 * ch + src)];
        const float b = data[static_cast<size_t>(i1 * ch + src)];
        mix[f * static_cast<size_t>(outChannels) + static_cast<size_t>(c)] += (a + (b - a) * t) * gain * v.volumeScale;
      }
      pos += step;
    }
  }
  v.position += frames;
  if (v.position < length) return true;
  if (!loop) return false;
  // A long step may pass the end several times: frame 340 of a 100-frame loop becomes 40.
  v.position = std::fmod(v.position, length);
  return true;
}

void AudioSource::Advance(double seconds, std::span<float> mix, int outChannels, int outRate, float gain) {
  if (paused_) return;
  const double speed = static_cast<double>(pitch_);
  if (playing_) {
    if (!clip_ || !clip_->IsAlive()) {
      playing_ = false;
      position_ = 0;
    } else {
      Voice main{clip_, position_, 1.f};
      const double step = speed * clip_->frequency() / std::max(outRate, 1);
      const bool more = AdvanceVoice(main, seconds * speed * clip_->frequency(), loop_, mix, outChannels, step, gain);
      position_ = more ? main.position : 0;
      playing_ = more;
    }
  }
  std::erase_if(oneShots_, [&](Voice& v) {
    const double step = speed * v.clip->frequency() / std::max(outRate, 1);
    return !AdvanceVoice(v, seconds * speed * v.clip->frequency(), false, mix, outChannels, step, gain);
  });
}

}  // namespace engine
