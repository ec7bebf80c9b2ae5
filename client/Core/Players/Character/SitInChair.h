#pragma once
// SitInChair: the state of a character seated on a chair. A chair lets the character
// sit (SetCanSit); the state accepts a transition only then. Entering turns the
// character away from the chair's front, finds the seat point (forward of the chair's
// origin and lowered by the hip's height, so that the hip lands on the seat) and
// glides the character there; it stands up on a jump, a move, releasing the sit
// action, or when pushed more than 2 m from the seat.
//
//   if (auto* sit = controller->GetState<hv::SitInChair>()) sit->SetCanSit(true, chair);
//
// The collider switch and the respawn block taken on entering are given back on
// leaving. A model without a bone named "hip" seats by its humanoid hips, or by half
// the body's height. Main thread only.

#include "Core/Records/Area/ExtraOptions.h"
#include "Core/World/Gimmick/Contracts/ILocalCharacter.h"
#include "Base/AppService.h"
#include "Core/Players/Character/CharacterState.h"
#include "Core/World/Gimmick/Contracts/RespawnAvailability.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Ref.h"

#include <optional>

namespace hv {

class CharacterAIBehaviour;
class EmoteController;

class SitInChair : public CharacterState, public ISitInChairState, public engine::Injectable {
  HV_CHARACTER_STATE(SitInChair)

 public:
  using AnimationType = ExtraOptions::CharacterAnimation::AnimationType;
  static constexpr float PosOffsetXZ = 0.3f;
  static constexpr float LocalPlayerExitDistance = 2.0f;
  static constexpr float OnlinePlayerExitDistance = 0.5f;
  static constexpr float SitOffset = 0.6f;
  static constexpr float SmallCharacterDistance = 0.5f;
  static constexpr float SmallCharacterXYOffset = -0.1f;
  static constexpr const char* kSitEmoteId = "emote-sit";

  SitInChair() = default;
  // A copy starts without a chair.
  SitInChair(const SitInChair& other)
      : CharacterState(other),
        animationType(other.animationType),
        characterAIBehaviour(other.characterAIBehaviour),
        emoteController(other.emoteController),
        respawn_(other.respawn_) {}
  HV_CLONEABLE(SitInChair)

  // The respawn rules, blocked while seated (the player's scope hands them in).
  HV_INJECT(AppService<RespawnAvailability>)
  void Construct(RespawnAvailability* respawn) { respawn_ = respawn; }

  /* SETTINGS */
  AnimationType animationType = AnimationType::SitChair;
  engine::Ref<CharacterAIBehaviour> characterAIBehaviour;
  engine::Ref<EmoteController> emoteController;
  bool canSit = false;

  void SetCanSit(bool value, engine::Component* chairGimmick) override {
    canSit = value;
    chair_ = engine::Ref<engine::Component>(chairGimmick);
  }
  bool CanSit() const override { return canSit; }
  void SetAnimationType(AnimationType type) override { animationType = type; }
  // The chair to sit on; none when the chair is gone or none was given.
  engine::Component* Chair() const { return chair_.Get(); }
  // Leaving the state clears the permission and the chair.
  void Leave() { SetCanSit(false, nullptr); }

  engine::Vector3 SitInPosition() const { return sitInPosition_; }
  engine::Transform* HipPosition() const { return hipPosition_.Get(); }
  bool IsSeated() const { return seated_; }

  void EnterBehaviour(float dt, CharacterState* fromState) override;
  void UpdateBehaviour(float dt) override;
  void CheckExitTransition() override;
  void ExitBehaviour(float dt, CharacterState* toState) override;
  bool CheckEnterTransition(CharacterState* /*fromState*/) override { return canSit; }
  void SetSitInAction(bool isPlay);

  // The transform named like "hip" (any case) in the character's branch: depth first,
  // a match's own children not searched, a later match winning; none without one.
  static engine::Transform* FindHip(engine::Transform& character);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Transform& CharacterTransform();
  bool IsAI() const;
  // The hip's height above the character's root and whether the avatar is small.
  void HipMeasure(float& height, bool& small);
  void GiveBack(bool destroying);

  engine::Ref<engine::Component> chair_;
  RespawnAvailability* respawn_ = nullptr;
  engine::Ref<CharacterBrain> characterBrain_;
  engine::Ref<engine::Transform> hipPosition_;
  engine::Vector3 sitInPosition_;
  bool isExit_ = false;
  bool seated_ = false;
};

}  // namespace hv
