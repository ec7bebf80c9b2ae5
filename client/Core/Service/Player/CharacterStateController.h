#pragma once
// CharacterStateController: the local character's state machine, as world objects reach
// it: they look a registered state up by type and tell it what they allow. The states
// themselves (and the machine's transitions) belong to the player-character work.
//
//   auto* sit = controller->GetState<hv::SitInChair>();
//   if (sit) sit->SetCanSit(true, chair);
//
// Main thread only.

#include "Core/Data/Area/ExtraOptions.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <memory>
#include <vector>

namespace hv {

class CharacterState {
 public:
  virtual ~CharacterState() = default;
};

// The sit state: its enter test is canSit; the machine seats the character on the chair
// (turned to the chair's rotation plus 180° about the vertical axis) in the chosen pose.
class SitInChair : public CharacterState {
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

 private:
  engine::Ref<engine::Component> chair_;
};

class CharacterStateController : public engine::Behaviour {
 public:
  template <class T>
  T* AddState() {
    auto state = std::make_unique<T>();
    T* raw = state.get();
    states_.push_back(std::move(state));
    return raw;
  }
  // The registered state of type T; none when there is none.
  template <class T>
  T* GetState() const {
    for (auto& s : states_) {
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
  }

 private:
  std::vector<std::unique_ptr<CharacterState>> states_;
};

}  // namespace hv
