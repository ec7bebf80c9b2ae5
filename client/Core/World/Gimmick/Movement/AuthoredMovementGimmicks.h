#pragma once
// Movement gimmicks that come with a world's own scene objects rather than node
// options: a ladder marker for the climbing state, a cross-legged seat area, a hanging
// scroll that rolls up when touched, and a node that grows and shrinks in a ten-second
// cycle tied to the wall clock (handed in by the scope that injects it).
//
//   auto* ladder = obj->AddComponent<hv::LadderStart>();   // references made at start
//   double steps = ladder->ClimbingAnimations();
//
// Main thread only.

#include "Core/World/Gimmick/Contracts/CharacterDetector.h"
#include "Core/World/Gimmick/Contracts/IGimmick.h"
#include "Core/World/Gimmick/Contracts/ILocalCharacter.h"
#include "Core/World/Gimmick/Shared/GimmickWallClock.h"

#include "Base/AppService.h"

#include "engine/Math/Vector3.h"
#include "engine/Scene/Ref.h"
#include "engine/Tween/Tween.h"

#include <memory>
#include <string>

namespace hv {

class LadderStart : public engine::Behaviour, public IGimmick {
 public:
  enum class Direction { Right = 0, Left = 1, Up = 2, Down = 3, Forward = 4, Back = 5 };

  engine::Transform* TopReference() const { return topReference_.Get(); }
  engine::Transform* BottomReference() const { return bottomReference_.Get(); }
  double ClimbingAnimations() const { return climbingAnimations_; }
  void SetFacingDirection(Direction d) { facingDirection_ = d; }
  engine::Vector3 FacingDirectionVector() const;
  engine::Transform& Owner() override { return transform(); }

  // n × 6.5 × f for a trigger of height scale `a` (n: a rounded half to even).
  static double ClimbingAnimationsFor(float a);

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Transform> topReference_;
  engine::Ref<engine::Transform> bottomReference_;
  double climbingAnimations_ = 10;
  Direction facingDirection_ = Direction::Back;
};

class SitCrossGimmick : public CharacterDetector, public IGimmick {
 public:
  static constexpr const char* EmoteId = "emote-sit_cross";
  engine::Transform& Owner() override { return transform(); }

 protected:
  using CharacterDetector::ProcessEnterAction;
  using CharacterDetector::ProcessStayAction;
  void ProcessEnterAction(ICharacterActor& /*actor*/) override { SitDown(); }
  void ProcessStayAction(ICharacterActor& /*actor*/) override { SitDown(); }

 private:
  void SitDown();
  ComponentRef<IEmotePlayer> emoteController_;
};

class HangingScrollGimmick : public CharacterDetector, public IGimmick {
 public:
  std::string HangingScrollKeyword = "(hanging-scroll)";
  float scrollAnimationDuration = 1.f;
  float pauseDuration = 3.f;

  engine::Transform& Owner() override { return transform(); }
  bool IsShrinking() const { return isShrinking_; }

 protected:
  using CharacterDetector::ProcessEnterAction;
  void OnStart() override { originalScaleY_ = transform().localScale().y; }
  void ProcessEnterAction(ICharacterActor& actor) override;

 private:
  bool isShrinking_ = false;
  float originalScaleY_ = 1.f;
};

class ScalableGimmick : public engine::Behaviour, public IGimmick, public engine::Injectable {
 public:
  HV_INJECT(AppService<GimmickWallClock>)
  void Construct(GimmickWallClock* clock) { clock_ = clock; }
  static constexpr const char* ScaleAllLoopKeyword = "(loop-scale)(all)";
  engine::Transform& Owner() override { return transform(); }
  bool HasStarted() const { return onLoop10_; }

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void ScaleLoop(const std::string& key, engine::Vector3 offset, float duration);
  GimmickWallClock* clock_ = nullptr;
  int time_ = 0;
  bool onLoop10_ = false;
  std::shared_ptr<engine::Tween> scaleTween_;
};

}  // namespace hv
