#pragma once
// SkinHeightAdjuster: keeps its own object at the chest height of the local avatar's
// worn skin (at least 0.31 above its parent, centred), after every skin applied and
// every change of the avatar's scale. The chest is the animator's humanoid chest
// bone, else a descendant named "Chest" or "chest"; without one the object stays.
//
//   auto* adjuster = anchor->AddComponent<hv::SkinHeightAdjuster>();
//   adjuster->SetTargetAnimator(animator);   // per template
//   adjuster->Inject(playerCustomize);       // by the local player's scope
//
// Main thread only.

#include "Core/Players/Avatar/Customize/PlayerCustomize.h"

#include "engine/Animation/Animator.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class SkinHeightAdjuster : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr float kMinHeight = 0.31f;

  SkinHeightAdjuster() = default;
  SkinHeightAdjuster(const SkinHeightAdjuster& other)
      : engine::Behaviour(other), targetAnimator_(other.targetAnimator_) {}
  HV_CLONEABLE(SkinHeightAdjuster)

  HV_INJECT(PlayerCustomize)
  void Construct(PlayerCustomize* playerCustomize) { Inject(playerCustomize); }
  void Inject(PlayerCustomize* playerCustomize) { playerCustomize_ = playerCustomize; }
  void SetTargetAnimator(engine::Animator* animator) { targetAnimator_ = animator; }

  void AdjustHeight();

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Animator> targetAnimator_;
  engine::Ref<PlayerCustomize> playerCustomize_;
};

}  // namespace hv
