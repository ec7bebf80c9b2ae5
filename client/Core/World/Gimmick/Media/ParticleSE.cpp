/*
 * Polls the particle system each frame and plays the sound on the first frame that finds it
 * playing; a frame that finds it idle or absent arms the sound again.
 */
#include "Core/World/Gimmick/Media/ParticleSE.h"

#include "AV/ISoundEffectService.h"
#include "Base/ServiceLocator.h"

namespace hv {

void ParticleSE::OnCreate() { particle_ = GetComponent<engine::ParticleRenderer>(); }

void ParticleSE::OnUpdate() {
  const engine::ParticleRenderer* particle = particle_.Get();
  if (!particle || !particle->isPlaying()) {
    canPlaySE_ = true;
    return;
  }
  if (!canPlaySE_) return;
  canPlaySE_ = false;
  PlaySE();
}

void ParticleSE::PlaySE() {
  if (seid_ == SE_ID::None) return;
  sound_->PlaySE(SEID::GetSEIDInt(seid_), 1.f);
}

}  // namespace hv
