#pragma once
// ParticleSE: plays a sound effect once each time the particle system of its object
// starts playing (-1: no sound).

#include "Core/Records/Constants/SEID.h"

#include "AV/ISoundEffectService.h"
#include "Base/AppService.h"

#include "engine/Render/ParticleRenderer.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class ParticleSE : public engine::Behaviour, public engine::Injectable {
 public:
  ParticleSE() = default;
  ParticleSE(const ParticleSE& other) : engine::Behaviour(other), sound_(other.sound_), seid_(other.seid_) {}
  HV_CLONEABLE(ParticleSE)
  HV_INJECT(AppService<ISoundEffectService>)
  void Construct(ISoundEffectService* sound) { sound_ = sound; }

  SE_ID Seid() const { return seid_; }
  void SetSeid(SE_ID seid) { seid_ = seid; }
  void PlaySE();

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::ParticleRenderer> particle_;
  ISoundEffectService* sound_ = nullptr;
  SE_ID seid_ = SE_ID::None;
  bool canPlaySE_ = true;
};

}  // namespace hv
