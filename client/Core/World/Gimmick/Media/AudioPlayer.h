#pragma once
// AudioPlayer: a music request (source, URL, volume) with a play/stop state. It makes
// no sound itself: its owner (the stage environment, a custom game) watches the state
// and plays the music. Only real state changes are published.
//
//   player->OnStateChangedObservable().Subscribe([](hv::AudioPlayer* p) { p->IsPlaying() ? Play(p->URL()) : Stop(); })
//       .AddTo(this);
//   player->Play();
//
// Main thread only.

#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"

#include <cstdint>
#include <string>

namespace hv {

class AudioPlayer : public engine::Behaviour {
 public:
  enum class AudioFileSourceType : int32_t { Local = 0, URL = 1 };
  enum class State : int32_t { Stop = 0, Play = 1 };

  AudioPlayer() = default;
  AudioPlayer(const AudioPlayer& other);
  HV_CLONEABLE(AudioPlayer)

  AudioFileSourceType AudioFileSource() const { return audioFileSource_; }
  void SetAudioFileSource(AudioFileSourceType source) { audioFileSource_ = source; }
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
  const std::string& URL() const { return url_; }
  void SetURL(std::string url) { url_ = std::move(url); }
  int32_t BgmId() const { return bgmId_; }
  void SetBgmId(int32_t id) { bgmId_ = id; }
  float Volume() const { return volume_; }
  // A non-finite volume is refused with a log line.
  void SetVolume(float volume);
  int32_t Priority() const { return priority_; }
  void SetPriority(int32_t priority) { priority_ = priority; }
  State CurrentState() const { return currentState_; }
  bool IsPlaying() const { return currentState_ == State::Play; }

  void Play();
  void Stop();
  engine::Observable<AudioPlayer*> OnStateChangedObservable() const { return stateChanged_.AsObservable(); }

 protected:
  void OnEnable() override;

 private:
  void SetState(State state);

  AudioFileSourceType audioFileSource_ = AudioFileSourceType::URL;
  bool playOnAwake_ = false;
  std::string url_;
  int32_t bgmId_ = 0;
  float volume_ = 1.f;
  int32_t priority_ = 0;
  State currentState_ = State::Stop;
  engine::Subject<AudioPlayer*> stateChanged_;
};

}  // namespace hv
