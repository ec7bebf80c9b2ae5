/*
 * Turns play and stop requests into a published state: Play, Stop and the enable hook all end in
 * SetState, which notifies subscribers only when the state differs.
 */
#include "Core/World/Gimmick/Media/AudioPlayer.h"

#include "engine/Core/Debug.h"

#include <cmath>

namespace hv {

// A copy starts stopped and without subscribers.
AudioPlayer::AudioPlayer(const AudioPlayer& other)
    : engine::Behaviour(other),
      audioFileSource_(other.audioFileSource_),
      playOnAwake_(other.playOnAwake_),
      url_(other.url_),
      bgmId_(other.bgmId_),
      volume_(other.volume_),
      priority_(other.priority_) {}

void AudioPlayer::SetVolume(float volume) {
  if (!std::isfinite(volume)) {
    engine::Debug::LogWarning("AudioPlayer on {}: non-finite volume refused", name());
    return;
  }
  volume_ = volume;
}

void AudioPlayer::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioPlayer::Play() { SetState(State::Play); }
void AudioPlayer::Stop() { SetState(State::Stop); }

void AudioPlayer::SetState(State state) {
  if (currentState_ == state) return;
  // Stored before publishing, because subscribers get the player itself and read the new state
  // from it.
  currentState_ = state;
  stateChanged_.OnNext(this);
}

}  // namespace hv
