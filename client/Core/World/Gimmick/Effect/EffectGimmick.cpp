/*
 * Prepares a particle effect once the area import has finished and then plays it by one of several
 * triggers. Init starts the SetUp coroutine, which obtains the particle copy, scales and silences
 * it, adds bounce colliders if asked, and picks a timed loop, a switch, an immediate play or
 * waiting for remote control. These routes meet in PlayEffect, which starts the particles and the
 * sound. Bounce pulses hang on isStartPlayEffect_ instead: a change to true starts Pulse, so a
 * play that leaves the flag alone pushes nobody. The token source cts_ belongs to the current loop
 * and is replaced whenever SynchroMove starts a new one.
 */
#include "Core/World/Gimmick/Effect/EffectGimmick.h"

#include "Core/World/Gimmick/GimmickSettings.h"

#include "AV/ISoundEffectService.h"
#include "Base/ServiceLocator.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Async/Waits.h"
#include "engine/Reactive/Operators.h"
#include "engine/Scene/Layers.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

namespace {
constexpr std::string_view kIgnoreCameraColliderLayer = "Ignore Camera Collider";
}  // namespace

// A copy has its own effect, colliders, loop and pulse state.
EffectGimmick::EffectGimmick(const EffectGimmick& other)
    : BounceGimmick(other),
      effectType_(other.effectType_),
      additionalEffectType_(other.additionalEffectType_),
      effectMasterData_(other.effectMasterData_),
      scale_(other.scale_),
      xyzScale_(other.xyzScale_),
      loop_(other.loop_),
      cycle_(other.cycle_),
      colliderSize_(other.colliderSize_),
      isRemoteControl_(other.isRemoteControl_),
      sound_(other.sound_) {
  // This runs after the base copy constructor, so the copy starts without tween handles whatever
  // that constructor did. Members missing from the list above take their in-class defaults, which
  // gives the copy a fresh cts_ and a play count of 0.
  selfTween_.reset();
  selfOffTween_.reset();
}

EffectGimmick::~EffectGimmick() = default;

void EffectGimmick::SetScale(float scale) {
  if (gimmick::AcceptFinite("EffectGimmick", *this, scale, "scale")) scale_ = scale;
}

// The values are checked before anything is stored, so a refused list leaves the previous one in
// force. An empty list is accepted and clears the per-axis scale; of more than three values only
// the first three are used.
void EffectGimmick::SetXYZ_Scale(std::vector<float> scale) {
  for (float v : scale) {
    if (!gimmick::AcceptFinite("EffectGimmick", *this, v, "xyz_scale")) return;
  }
  // Too few values for three axes: the uniform Scale is used instead.
  if (!scale.empty() && scale.size() < 3) {
    engine::Debug::LogWarning("EffectGimmick on {}: xyz_scale needs three values, {} given; Scale applies", name(),
                              scale.size());
    return;
  }
  xyzScale_ = std::move(scale);
}

void EffectGimmick::SetCycle(float seconds) {
  if (gimmick::AcceptFinite("EffectGimmick", *this, seconds, "cycle")) cycle_ = seconds;
}

void EffectGimmick::SetColliderSize(float size) {
  if (gimmick::AcceptFinite("EffectGimmick", *this, size, "collider_size")) colliderSize_ = size;
}

// Does not wait for SetUp to finish. SetUp reads the options only after the import flag turns
// true, so options set between Init and that moment still count.
void EffectGimmick::Init(engine::ReadOnlyReactiveProperty<bool> isAreaImportCompleted) {
  SetUp(std::move(isAreaImportCompleted)).Forget();
}

engine::Task<void> EffectGimmick::SetUp(engine::ReadOnlyReactiveProperty<bool> isComplete) {
  auto completed = engine::WaitUntil([isComplete] { return isComplete.Value(); }, DestroyToken());
  co_await completed;
  // An effect handed in through SetSelfEffect skips both the table lookup and the loading.
  if (!selfEffect_.Get()) {
    const std::optional<std::string> prefab =
        effectMasterData_ ? effectMasterData_->GetEffectPrefab(effectType_) : std::nullopt;
    // Also taken when there is no effect table at all. Returning here leaves the node without
    // colliders, loop or switch link.
    if (!prefab) {
      engine::Debug::LogWarning("EffectGimmick on {}: the effect table has no effect \"{}\"", name(), effectType_);
      co_return;
    }
    auto make = engine::AssetRegistry::Instance().InstantiateAsync(*prefab, &object(), DestroyToken());
    engine::SceneObject* copy = co_await make;
    engine::ParticleRenderer* particle = copy ? copy->GetComponent<engine::ParticleRenderer>() : nullptr;
    if (!particle) {
      engine::Debug::LogWarning("EffectGimmick on {}: effect \"{}\" has no particle system", name(), effectType_);
      co_return;
    }
    selfEffect_ = particle;
  }
  // Must come before any play, because it stops and clears the particles. The bounce subscription
  // is likewise made before the loop can raise the flag.
  SetupEffect();
  SetupAdditionalEffect();
  // A timed loop takes precedence over a switch and remote control. With a cycle of 0 the loop
  // option has no effect and the choices below apply.
  if (loop_ && cycle_ != 0.f) {
    auto synchro = SynchroMove(cycle_);
    co_await synchro;
    // An undisturbed SynchroMove returns after the first play, not at the end of the loop, because
    // it starts RunLoop without awaiting it.
    SetBackgroundResume();
    co_return;
  }
  if (IsSwitchLinked()) {
    SetUpSwitch();
    co_return;
  }
  if (!isRemoteControl_) PlayEffect();
}

// Gives an empty list when there is no effect, which turns the loops of the callers into no-ops.
std::vector<engine::ParticleRenderer*> EffectGimmick::Systems() const {
  engine::ParticleRenderer* effect = selfEffect_.Get();
  if (!effect) return {};
  return effect->object().GetComponentsInChildren<engine::ParticleRenderer>(true);
}

bool EffectGimmick::IsEffectAlive() const {
  for (const engine::ParticleRenderer* system : Systems()) {
    if (system->IsAlive()) return true;
  }
  return false;
}

// Multiplies the scale the copy already has, so a second call would compound: a scale of 2 gives
// 2, then 4. With per-axis values {2, 1, 1} on a copy of scale 1 the result is (2, 1, 1), and
// scale_ is ignored.
void EffectGimmick::SetupEffect() {
  engine::ParticleRenderer* effect = selfEffect_.Get();
  if (!effect) return;
  engine::Transform& t = effect->transform();
  const engine::Vector3 s = t.localScale();
  if (xyzScale_.size() >= 3) {
    t.SetLocalScale({s.x * xyzScale_[0], s.y * xyzScale_[1], s.z * xyzScale_[2]});
  } else {
    t.SetLocalScale(s * scale_);
  }
  for (engine::ParticleRenderer* system : Systems()) {
    system->Stop();
    system->Clear();
  }
}

void EffectGimmick::SetupAdditionalEffect() {
  if (additionalEffectType_ == ExtraOptions::AdditionalEffect::AdditionalEffectType::Bounce) SetupBounceEffect();
}

void EffectGimmick::SetupBounceEffect() {
  const int layer = engine::Layers::NameToLayer(kIgnoreCameraColliderLayer);
  // A negative index means the layer is not defined; the node then keeps its own layer.
  if (layer >= 0) object().SetLayer(layer);
  // A collider size of 1 gives a solid radius of 2.5 and a trigger radius of 2.25. Both stay
  // disabled outside a pulse.
  const float radius = colliderSize_ * kBounceRadiusFactor;
  auto* solid = object().AddComponent<engine::SphereCollider>();
  solid->SetRadius(radius);
  solid->SetEnabled(false);
  auto* trigger = object().AddComponent<engine::SphereCollider>();
  trigger->SetRadius(radius * kTriggerRadiusFactor);
  trigger->SetTrigger(true);
  trigger->SetEnabled(false);
  bounceCollider_ = solid;
  bounceTrigger_ = trigger;
  // A reactive property hands its current value to a new subscriber; Skip(1) drops that one, so
  // subscribing alone starts no pulse.
  isStartPlayEffect_.Skip(1)
      .Where([](bool on) { return on; })
      .Subscribe([this](bool) { Pulse().Forget(); })
      .AddTo(this);
}

engine::Task<void> EffectGimmick::Pulse() {
  for (auto* collider : {bounceCollider_.Get(), bounceTrigger_.Get()}) {
    if (collider) collider->SetEnabled(true);
  }
  auto wait = engine::DelaySeconds(kBouncePulseSeconds, DestroyToken());
  co_await wait;
  // The references are read again after the wait, since a collider may have been destroyed
  // meanwhile.
  for (auto* collider : {bounceCollider_.Get(), bounceTrigger_.Get()}) {
    if (collider) collider->SetEnabled(false);
  }
}

void EffectGimmick::PlayEffect() {
  for (engine::ParticleRenderer* system : Systems()) system->Play();
  // Counts the request to play, even when there is no effect or no sound to start.
  ++playCount_;
  const SE_ID se = effectMasterData_ ? effectMasterData_->GetEffectSEID(effectType_) : SE_ID::None;
  if (se != SE_ID::None) sound_->PlaySE(SEID::GetSEIDInt(se), 1.f);
}

engine::Task<void> EffectGimmick::SynchroMove(float duration) {
  // Cancelling first ends the wait of the previous loop, so two loops never play side by side.
  cts_->Cancel();
  cts_ = std::make_unique<engine::CancellationTokenSource>();
  const engine::CancellationToken ct = cts_->Token();
  for (engine::ParticleRenderer* system : Systems()) {
    system->Stop();
    system->Clear();
  }
  // With a cycle of 10 and the clock at 37.5, 7.5 s have passed, so the wait is 2.5 s and the play
  // falls at 40. A delay of 3 moves it to 43.
  const float passed = GetPassedTime(duration);
  try {
    auto toPhase = engine::DelaySeconds(duration - passed, ct);
    co_await toPhase;
    auto delay = engine::DelaySeconds(Delay(), ct);
    co_await delay;
  } catch (const engine::OperationCanceledException&) {
    // A newer loop took over; the destroy of the component ends it the same way.
    co_return;
  }
  PlayEffect();
  RunLoop(duration, ct).Forget();
}

// Has no exit of its own: it ends when cancellation makes the wait throw. The clock is not read
// again, so later plays are timed from the first one.
engine::Task<void> EffectGimmick::RunLoop(float duration, engine::CancellationToken ct) {
  for (;;) {
    auto tick = engine::DelaySeconds(duration, ct);
    co_await tick;
    PlayEffect();
    isStartPlayEffect_.SetValue(true);
    // The flag has to fall again, because setting true on a property that is already true would
    // notify nobody and the next play would start no pulse.
    isStartPlayEffect_.SetValue(false);
  }
}

void EffectGimmick::SetupAnimation() {
  // Switching on again while particles are still fading neither restarts the effect nor raises the
  // flag.
  if (IsEffectAlive()) return;
  PlayEffect();
  isStartPlayEffect_.SetValue(true);
}

void EffectGimmick::SetupOffAnimation() {
  for (engine::ParticleRenderer* system : Systems()) system->StopEmitting();
  isStartPlayEffect_.SetValue(false);
}

void EffectGimmick::OnDestroy() {
  // The loop listens to this token and not to DestroyToken, so this call is what stops it on
  // destruction.
  cts_->Cancel();
  BounceGimmick::OnDestroy();
}

}  // namespace hv
