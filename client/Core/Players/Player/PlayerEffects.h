#pragma once
// PlayerEffects: the particle effects of a player's status, set per template (or,
// when not set, the particle renderer of the player's child of the same name). The
// player status managers play and stop the poison and fire effects; the other three
// are played by their own features.
//
//   effects->SetEffect(hv::PlayerEffects::Kind::Fire, fireParticles);
//   statusManager->SetEffects(effects->PoisonEffect(), effects->FireEffect());
//
// Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <array>
#include <cstddef>

namespace engine {
class ParticleRenderer;
}

namespace hv {

class PlayerEffects : public engine::Behaviour {
 public:
  enum class Kind : int { Poison = 0, PoisonExplosion = 1, Cure = 2, GetItem = 3, Fire = 4 };
  static constexpr std::array<const char*, 5> kNames{"PoisonEffect", "PoisonExplosionEffect", "CureEffect",
                                                     "GetItemEffect", "FireEffect"};

  PlayerEffects() = default;
  // A copy (a template's instance) finds its own children by name.
  PlayerEffects(const PlayerEffects& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(PlayerEffects)

  void SetEffect(Kind kind, engine::ParticleRenderer* effect);
  engine::ParticleRenderer* Effect(Kind kind) const;

  engine::ParticleRenderer* PoisonEffect() const { return Effect(Kind::Poison); }
  engine::ParticleRenderer* PoisonExplosionEffect() const { return Effect(Kind::PoisonExplosion); }
  engine::ParticleRenderer* CureEffect() const { return Effect(Kind::Cure); }
  engine::ParticleRenderer* GetItemEffect() const { return Effect(Kind::GetItem); }
  engine::ParticleRenderer* FireEffect() const { return Effect(Kind::Fire); }

 private:
  std::array<engine::Ref<engine::ParticleRenderer>, kNames.size()> effects_;
  std::array<bool, kNames.size()> set_{};
};

}  // namespace hv
