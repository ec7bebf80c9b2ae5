#include "Core/Players/Player/PlayerEffects.h"

#include "engine/Render/ParticleRenderer.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

namespace hv {

void PlayerEffects::SetEffect(Kind kind, engine::ParticleRenderer* effect) {
  const auto i = static_cast<size_t>(kind);
  effects_[i] = engine::Ref<engine::ParticleRenderer>(effect);
  set_[i] = true;
}

engine::ParticleRenderer* PlayerEffects::Effect(Kind kind) const {
  const auto i = static_cast<size_t>(kind);
  if (set_[i]) return effects_[i].Get();
  // A template copy keeps no references: its children of the effect's name serve.
  engine::Transform* child = transform().Find(kNames[i]);
  return child ? child->object().GetComponent<engine::ParticleRenderer>() : nullptr;
}

}  // namespace hv
