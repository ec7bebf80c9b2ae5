#pragma once
// CharacterState: one kind of behaviour of a character (normal movement, attack, dead,
// emote, sitting, ...). A state is a component in the character's branch; the
// character's CharacterStateController runs exactly one current state per physics
// step and switches between them when a state queues a transition.
//
//   class Dead : public hv::CharacterState {
//     HV_CHARACTER_STATE(Dead)
//     void OnCreate() override { CharacterState::OnCreate(); stateType_ = hv::StateType::Dead; }
//     void UpdateBehaviour(float dt) override { ... }
//   };
//
// A state class is registered and looked up by its short class name (HV_CHARACTER_STATE
// declares it). Main thread only.

#include "Core/Players/Character/CharacterActions.h"
#include "Core/Players/Character/StateType.h"

#include "engine/Animation/AnimatorController.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class CharacterActor;
}  // namespace engine

namespace hv {

class CharacterBrain;
class CharacterStateController;

// Declares a state class's registry name (the class name without namespace).
#define HV_CHARACTER_STATE(Type)                                          \
 public:                                                                  \
  static constexpr std::string_view kStateName = #Type;                  \
  std::string_view StateName() const override { return kStateName; }     \
                                                                          \
 private:

class CharacterState : public engine::Behaviour {
 public:
  CharacterState() = default;
  // A copy (an instantiated template) keeps the settings and finds its own character.
  CharacterState(const CharacterState& other);

  /* SETTINGS (per template) */
  // Becoming current replaces the character's animator controller with this state's.
  bool overrideAnimatorController = true;
  // A state whose Enable is false is never queued as a transition target.
  bool Enable = true;

  const std::shared_ptr<engine::AnimatorController>& RuntimeAnimatorController() const {
    return runtimeAnimatorController_;
  }
  // Stores the controller; when this state is current it takes effect at once
  // (ForceState(this, true): exit and enter run again).
  void SetRuntimeAnimatorController(std::shared_ptr<engine::AnimatorController> controller);

  /* THE CHARACTER (found in the state's branch at creation) */
  engine::CharacterActor* Actor() const { return actor_.Get(); }
  CharacterBrain* Brain() const { return brain_.Get(); }
  CharacterStateController* StateController() const { return controller_.Get(); }
  hv::StateType GetStateType() const { return stateType_; }
  // A copy of the brain's current actions; all defaults without a brain.
  CharacterActions GetCharacterActions() const;

  // The registry name of the concrete class.
  virtual std::string_view StateName() const = 0;

  /* HOOKS, in the order the controller knows them */
  virtual void EnterBehaviour(float /*dt*/, CharacterState* /*fromState*/) {}
  virtual void PreUpdateBehaviour(float /*dt*/) {}
  virtual void UpdateBehaviour(float dt) = 0;
  virtual void PostUpdateBehaviour(float /*dt*/) {}
  virtual void PreCharacterSimulation(float /*dt*/) {}
  virtual void PostCharacterSimulation(float /*dt*/) {}
  virtual void ExitBehaviour(float /*dt*/, CharacterState* /*toState*/) {}
  // Queues the transitions this state wants to make (on its controller).
  virtual void CheckExitTransition() {}
  // False refuses to become current.
  virtual bool CheckEnterTransition(CharacterState* /*fromState*/) { return true; }
  virtual void UpdateIK(int /*layerIndex*/) {}
  // A description for tools.
  virtual std::string GetInfo() const { return {}; }

 protected:
  // The creation hook: finds the actor, then the controller and the brain on the
  // actor's object or below (inactive objects included). Concrete states call it
  // first, then set stateType_.
  void OnCreate() override;
  void OnStart() override;

  hv::StateType stateType_ = hv::StateType::None;

 private:
  friend class CharacterStateController;
  void FindCharacter();

  std::shared_ptr<engine::AnimatorController> runtimeAnimatorController_;
  engine::Ref<engine::CharacterActor> actor_;
  engine::Ref<CharacterBrain> brain_;
  engine::Ref<CharacterStateController> controller_;
};

}  // namespace hv
