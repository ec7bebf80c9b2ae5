#pragma once
// SitInChair: the state of a character seated on a chair. A chair lets the character
// sit (SetCanSit); the state accepts a transition only then. Seating the character on
// the chair and standing it up again come with the state's own behaviour.
//
//   if (auto* sit = controller->GetState<hv::SitInChair>()) sit->SetCanSit(true, chair);
//
// Main thread only.

#include "Core/Data/Area/ExtraOptions.h"
#include "Core/Service/Player/Character/CharacterState.h"

#include "engine/Scene/Ref.h"

namespace hv {

class SitInChair : public CharacterState {
  HV_CHARACTER_STATE(SitInChair)

 public:
  ExtraOptions::CharacterAnimation::AnimationType animationType = ExtraOptions::CharacterAnimation::AnimationType::SitChair;
  bool canSit = false;

  void SetCanSit(bool value, engine::Component* chairGimmick) {
    canSit = value;
    chair_ = engine::Ref<engine::Component>(chairGimmick);
  }
  // The chair to sit on; none when the chair is gone or none was given.
  engine::Component* Chair() const { return chair_.Get(); }
  // Leaving the state clears the permission and the chair.
  void Leave() { SetCanSit(false, nullptr); }

  void UpdateBehaviour(float /*dt*/) override {}
  bool CheckEnterTransition(CharacterState* /*fromState*/) override { return canSit; }
  void ExitBehaviour(float /*dt*/, CharacterState* /*toState*/) override { Leave(); }

 protected:
  void OnCreate() override {
    CharacterState::OnCreate();
    stateType_ = StateType::SitInChair;
  }

 private:
  engine::Ref<engine::Component> chair_;
};

}  // namespace hv
