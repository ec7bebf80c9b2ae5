#pragma once
// BounceGimmick: throws a touching character away from itself. The new velocity is the
// direction away from the bouncer × √Power × the local character's jump speed, and
// replaces the character's velocity; the character counts as not grounded for the next
// 3 physics steps so that the throw is not eaten by ground snapping. A solid touch
// (its start and every step it lasts) throws from the bouncer's centre; the first touch
// of a trigger throws from where a ray from the bouncer meets the character.
//
//   auto* pad = node->AddComponent<hv::BounceGimmick>();   // then injected by the importer's scope
//   pad->SetPower(4);              // with jump speed 10: 20 m/s
//
// Main thread only, in the physics step.

#include "Core/World/Gimmick/Contracts/MovementParameters.h"
#include "Core/World/Gimmick/Switch/SwitchGimmickBase.h"

#include "engine/Math/Vector3.h"

namespace hv {

class BounceGimmick : public SwitchGimmickBase {
 public:
  static constexpr int kNotGroundedSteps = 3;

  HV_INJECT(AppService<SwitchGimmickManager>, AppService<GimmickWallClock>, AppService<GimmickService>,
            AppService<VerticalMovementParameters>)
  void Construct(SwitchGimmickManager* switches, GimmickWallClock* clock, GimmickService* gimmicks,
                 VerticalMovementParameters* vertical) {
    SwitchGimmickBase::Construct(switches, clock, gimmicks);
    vertical_ = vertical;
  }

  float Power() const { return power_; }
  void SetPower(float power) { power_ = power; }

  void Bounce(ICharacterActor& actor);
  void BounceIfStay(ICharacterActor& actor);
  void AddVelocity(ICharacterActor& actor, engine::Vector3 direction);

 protected:
  using SwitchGimmickBase::ProcessEnterAction;
  using SwitchGimmickBase::ProcessStayAction;
  void ProcessEnterAction(ICharacterActor& actor) override;
  void ProcessEnterAction(ICharacterActor& actor, const engine::Collision& collision) override;
  void ProcessStayAction(ICharacterActor& actor, const engine::Collision& collision) override;
  // Where the ray from the bouncer towards the character meets it; the bouncer's own
  // position when nothing is hit.
  virtual engine::Vector3 RayHitPoint(ICharacterActor& actor);

 private:
  static engine::Vector3 Away(engine::Vector3 from, engine::Vector3 to);
  VerticalMovementParameters* vertical_ = nullptr;
  float power_ = 0.f;
};

}  // namespace hv
