/*
 * Plays a particle effect at the point where a character touches the node, turned the way the
 * character faces. Init makes the node's collider a trigger and starts loading the effect;
 * MakeEffect stores the silenced copy in selfEffect_ when it is ready. A touch arrives in
 * ProcessEnterAction, which drops it unless an idle effect exists, and otherwise goes on to
 * PlayEffect. One copy is reused for all touches, so a new one cannot start while the main system
 * is playing.
 */
#include "Core/World/Gimmick/Effect/EffectWhereTouchedPointGimmick.h"

#include "Core/Records/Extensions/TransformExtension.h"
#include "Core/World/Gimmick/GimmickSettings.h"

#include "AV/ISoundEffectService.h"
#include "Base/ServiceLocator.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Math/Ray.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "engine/Scene/Layers.h"
#include "engine/Scene/SceneObject.h"

#include <limits>

namespace hv {

void EffectWhereTouchedPointGimmick::SetScale(float scale) {
  if (gimmick::AcceptFinite("EffectWhereTouchedPointGimmick", *this, scale, "scale")) scale_ = scale;
}

void EffectWhereTouchedPointGimmick::Init() {
  layerMask_ = engine::Layers::GetMask({"Player"});
  auto* collider = GetComponent<engine::Collider>();
  if (!collider) {
    // Nothing can be touched without a collider.
    engine::Debug::LogWarning("EffectWhereTouchedPointGimmick on {}: the node has no collider", name());
    return;
  }
  if (auto* mesh = dynamic_cast<engine::MeshCollider*>(collider)) mesh->SetConvex(true);
  collider->SetTrigger(true);
  // With no type set the node stays visible and its collider is still a trigger, but touches do
  // nothing.
  if (type_.empty()) return;
  const std::optional<std::string> prefab = effectMasterData_ ? effectMasterData_->GetEffectPrefab(type_) : std::nullopt;
  if (!prefab) {
    // An unknown type or a missing table deactivates the whole node, not just the effect.
    object().SetActive(false);
    return;
  }
  // Loading runs on after Init returns; touches are ignored until selfEffect_ is set.
  if (!selfEffect_.Get()) MakeEffect(*prefab).Forget();
}

// The prefab name is taken by value because the coroutine can outlive the local string in Init.
engine::Task<void> EffectWhereTouchedPointGimmick::MakeEffect(std::string prefab) {
  auto make = engine::AssetRegistry::Instance().InstantiateAsync(prefab, nullptr, DestroyToken());
  engine::SceneObject* copy = co_await make;
  engine::ParticleRenderer* particle = copy ? copy->GetComponent<engine::ParticleRenderer>() : nullptr;
  if (!particle) co_return;
  copy->transform().SetPosition(transform().position());
  // Replaces the scale of the copy, whereas EffectGimmick multiplies it.
  copy->transform().SetLocalScale({scale_, scale_, scale_});
  for (auto* system : copy->GetComponentsInChildren<engine::ParticleRenderer>(true)) {
    system->Stop();
    system->Clear();
  }
  selfEffect_ = particle;
}

void EffectWhereTouchedPointGimmick::ProcessEnterAction(ICharacterActor& actor) {
  const engine::ParticleRenderer* effect = selfEffect_.Get();
  if (type_.empty() || !effect || effect->isPlaying()) return;
  PlayEffect(actor);
}

void EffectWhereTouchedPointGimmick::PlayEffect(ICharacterActor& character) {
  engine::ParticleRenderer* effect = selfEffect_.Get();
  if (!effect) return;
  const engine::Vector3 from = transform().position();
  const engine::Vector3 towards = character.ActorObject().transform().position() - from;
  engine::RayHit hit;
  // When the ray meets nothing, the effect plays at the character.
  engine::Vector3 point = character.ActorObject().transform().position();
  // The length check keeps a zero vector from being normalized when the character stands exactly
  // at the node's origin. For a node at the origin and a character at (0, 0, 3) the ray runs along
  // +Z and the effect lands where it first meets the Player layer, or at (0, 0, 3) if it meets
  // nothing.
  if (towards.squaredLength() > 0.f &&
      engine::Physics::CastRay(engine::Ray(from, towards.normalized()), std::numeric_limits<float>::infinity(), &hit,
                               static_cast<int>(layerMask_))) {
    point = hit.point;
  }
  effect->transform().SetPosition(point);
  TransformExtension::SetLocalAngleY(effect->transform(), character.ActorObject().transform().localEulerDegrees().y);
  for (auto* system : effect->object().GetComponentsInChildren<engine::ParticleRenderer>(true)) system->Play();
  const SE_ID se = effectMasterData_ ? effectMasterData_->GetEffectSEID(type_) : SE_ID::None;
  if (se != SE_ID::None) sound_->PlaySE(SEID::GetSEIDInt(se), 1.f);
}

// The effect lives at the scene root; it goes with the node.
void EffectWhereTouchedPointGimmick::OnDestroy() {
  if (engine::ParticleRenderer* effect = selfEffect_.Get()) engine::Destroy(&effect->object());
  CharacterDetector::OnDestroy();
}

}  // namespace hv
