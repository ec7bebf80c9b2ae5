/*
 * Links the trigger events of a watched collider to an audio player. Binding finds or adds a
 * TriggerEventRelay on the collider's object and subscribes to its begin and end streams; each
 * event is then filtered by layer before it plays or stops the player. Rebinding drops the earlier
 * subscriptions first, so one collider at most is listened to.
 */
#include "Core/World/Gimmick/Media/AudioTrigger.h"

#include "engine/Scene/Layers.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

// A copy watches the same collider once it is created.
AudioTrigger::AudioTrigger(const AudioTrigger& other)
    : engine::Behaviour(other),
      audioPlayer_(other.audioPlayer_),
      audioPlayCollider_(other.audioPlayCollider_),
      targetLayer_(other.targetLayer_) {}

void AudioTrigger::OnCreate() { OnAudioPlayColliderChanged(nullptr, audioPlayCollider_.Get()); }

void AudioTrigger::SetAudioPlayCollider(engine::Collider* collider) {
  engine::Collider* old = audioPlayCollider_.Get();
  audioPlayCollider_ = collider;
  OnAudioPlayColliderChanged(old, collider);
}

// The old collider goes unused, since the stored subscriptions are all that ties this component to
// it; its relay stays on its object. A null new collider just ends the listening.
void AudioTrigger::OnAudioPlayColliderChanged(engine::Collider*, engine::Collider* newCollider) {
  for (engine::Disposable& d : subscribedObjects_) d.Dispose();
  subscribedObjects_.clear();
  if (!newCollider) return;
  engine::SceneObject& target = newCollider->object();
  auto* relay = target.GetComponent<TriggerEventRelay>();
  if (!relay) relay = target.AddComponent<TriggerEventRelay>();
  subscribedObjects_.push_back(relay->OnTriggerBeginAsObservable().Subscribe([this](engine::Collider* other) {
    if (other) OnEnter(*other);
  }));
  subscribedObjects_.push_back(relay->OnTriggerEndAsObservable().Subscribe([this](engine::Collider* other) {
    if (other) OnExsit(*other);
  }));
}

bool AudioTrigger::IsTarget(const engine::Collider& other) const {
  return other.object().layer() == engine::Layers::NameToLayer(targetLayer_);
}

void AudioTrigger::OnEnter(engine::Collider& other) {
  if (!IsTarget(other)) return;
  if (AudioPlayer* player = audioPlayer_.Get()) player->Play();
}

void AudioTrigger::OnExsit(engine::Collider& other) {
  if (!IsTarget(other)) return;
  if (AudioPlayer* player = audioPlayer_.Get()) player->Stop();
}

// A destroyed trigger gets no more end events, so the player is stopped here.
void AudioTrigger::OnDestroy() {
  if (AudioPlayer* player = audioPlayer_.Get()) player->Stop();
  for (engine::Disposable& d : subscribedObjects_) d.Dispose();
  subscribedObjects_.clear();
}

}  // namespace hv
