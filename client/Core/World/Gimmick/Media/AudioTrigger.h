#pragma once
// AudioTrigger: plays its AudioPlayer while an object of the target layer is inside
// a collider, and stops it when the object leaves. The watched collider may sit on
// another object; its trigger events reach this component through a relay added to
// that object.
//
//   trigger->SetAudioPlayer(player);
//   trigger->SetTargetLayer("Player");
//   trigger->SetAudioPlayCollider(zoneCollider);   // rebinds
//
// Main thread only.

#include "Core/World/Gimmick/Media/AudioPlayer.h"

#include "engine/Physics/Collider.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <string>
#include <vector>

namespace hv {

// The trigger events of the object it sits on, as streams.
class TriggerEventRelay : public engine::Behaviour, public engine::TriggerReceiver {
 public:
  TriggerEventRelay() = default;
  TriggerEventRelay(const TriggerEventRelay& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(TriggerEventRelay)

  engine::Observable<engine::Collider*> OnTriggerBeginAsObservable() const { return enter_.AsObservable(); }
  engine::Observable<engine::Collider*> OnTriggerEndAsObservable() const { return exit_.AsObservable(); }

  void OnTriggerBegin(engine::Collider& other) override { enter_.OnNext(&other); }
  void OnTriggerEnd(engine::Collider& other) override { exit_.OnNext(&other); }

 private:
  engine::Subject<engine::Collider*> enter_;
  engine::Subject<engine::Collider*> exit_;
};

class AudioTrigger : public engine::Behaviour {
 public:
  AudioTrigger() = default;
  AudioTrigger(const AudioTrigger& other);
  HV_CLONEABLE(AudioTrigger)

  AudioPlayer* GetAudioPlayer() const { return audioPlayer_.Get(); }
  void SetAudioPlayer(AudioPlayer* player) { audioPlayer_ = player; }
  const std::string& TargetLayer() const { return targetLayer_; }
  void SetTargetLayer(std::string layer) { targetLayer_ = std::move(layer); }
  engine::Collider* AudioPlayCollider() const { return audioPlayCollider_.Get(); }
  void SetAudioPlayCollider(engine::Collider* collider);

  void OnAudioPlayColliderChanged(engine::Collider* oldCollider, engine::Collider* newCollider);
  void OnEnter(engine::Collider& other);
  void OnExsit(engine::Collider& other);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  bool IsTarget(const engine::Collider& other) const;

  engine::Ref<AudioPlayer> audioPlayer_;
  engine::Ref<engine::Collider> audioPlayCollider_;
  std::string targetLayer_;
  std::vector<engine::Disposable> subscribedObjects_;
};

}  // namespace hv
