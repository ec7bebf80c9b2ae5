#pragma once
// LaunchGimmick: throws a player character that touches the node along one of the
// node's axes (turned by the node's world angles), optionally spinning it until it
// lands. The effect stays on the touching user's device: nothing is sent.
//
// A character that stays in the trigger is launched again in every physics step; its
// spin is one tween that runs until the character is grounded, not one more per step.
// Injected (the gimmick registry, the jump speed) by the importer's scope. Main thread only.

#include "Core/Records/Area/ExtraOptions.h"
#include "Core/World/Gimmick/Contracts/CharacterDetector.h"
#include "Core/World/Gimmick/Contracts/IGimmick.h"
#include "Core/World/Gimmick/Contracts/MovementParameters.h"
#include "Core/World/Gimmick/Shared/GimmickService.h"

#include "Base/AppService.h"

#include "engine/Async/Task.h"
#include "engine/Math/Vector3.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Tween/Tween.h"

#include <memory>
#include <string>
#include <string_view>

namespace hv {

class LaunchGimmick : public CharacterDetector, public IGimmick, public engine::Injectable {
 public:
  LaunchGimmick() = default;
  LaunchGimmick(const LaunchGimmick& other);
  HV_CLONEABLE(LaunchGimmick)

  HV_INJECT(AppService<GimmickService>, AppService<VerticalMovementParameters>)
  void Construct(GimmickService* gimmicks, VerticalMovementParameters* vertical) {
    gimmicks_ = gimmicks;
    vertical_ = vertical;
  }

  engine::Transform& Owner() override { return transform(); }

  /* SETTINGS (the importer's; a non-finite or negative power is refused with a log line) */
  ExtraOptions::Axis::AxisType Direction() const { return direction_; }
  void SetDirection(ExtraOptions::Axis::AxisType direction) { direction_ = direction; }
  void SetDirection(std::string_view axisText) { direction_ = ExtraOptions::Axis::ToEnum(axisText); }
  float Power() const { return power_; }
  void SetPower(float power);
  bool Twist() const { return twist_; }
  void SetTwist(bool twist) { twist_ = twist; }

  // Computes the launch velocity now and finishes the set-up once the area import
  // has completed (a body of its own on a moving parent).
  void Init(engine::ReadOnlyReactiveProperty<bool> isAreaImportCompleted);

  // Direction turned by the node's world angles, times sqrt(Power) times the local
  // character's jump speed: Power 4 with jump speed 10 gives 20 m/s.
  engine::Vector3 CalculateAddVelocity() const;
  // Replaces the character's velocity by the launch velocity (recomputed on a moving
  // parent, whose turn changes the direction).
  void Launch(ICharacterActor& actor);
  void TwistCharacter(ICharacterActor& actor);
  // Completes and kills every spin of this launcher.
  void KillTween();
  // The parent carries a registered moving gimmick (move, rotate or swing).
  bool IsParentMoving() const;

  engine::Vector3 LaunchVelocity() const { return launchVelocity_; }
  const std::string& TweenId() const { return tweenId_; }
  bool IsSetUp() const { return setUp_; }

 protected:
  void ProcessEnterAction(ICharacterActor& actor) override;
  void ProcessStayAction(ICharacterActor& actor) override { ProcessEnterAction(actor); }
  void OnDestroy() override;

 private:
  engine::Task<void> SetUp(engine::ReadOnlyReactiveProperty<bool> isAreaImportCompleted);

  GimmickService* gimmicks_ = nullptr;
  VerticalMovementParameters* vertical_ = nullptr;
  ExtraOptions::Axis::AxisType direction_ = ExtraOptions::Axis::AxisType::None;
  engine::Vector3 launchVelocity_;
  std::string tweenId_ = "TwistCharacterAnim";
  engine::Vector3 defaultLocalPosition_;
  bool isParentMoving_ = false;
  float power_ = 0.f;
  bool twist_ = false;
  bool setUp_ = false;
  std::weak_ptr<engine::Tween> spin_;
};

}  // namespace hv
