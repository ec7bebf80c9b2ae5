#pragma once
// CharacterStateController: a character's state machine. It registers the
// CharacterState components of the character's branch by class name, makes the
// initial state current at start, and in every physics step lets the current state
// queue transitions, switches to the first queued candidate that accepts (at most
// one switch per step), then runs the current state. It also hands each state the
// actor's simulation and the animator's IK pass, and swaps the animator controller
// of the state that becomes current.
//
//   auto* controller = character->AddComponent<hv::CharacterStateController>();
//   auto* walk = controller->AddState<hv::NormalMovement>();
//   controller->SetInitialState(walk);
//   controller->OnStateChange([](hv::CharacterState* from, hv::CharacterState* to) { ... }).AddTo(this);
//   controller->EnqueueTransition<hv::Dead>();   // taken in the next physics step, if Dead accepts
//
// Main thread only; the queue is emptied after every step's check, whatever it holds.

#include "Core/World/Gimmick/Contracts/ILocalCharacter.h"
#include "Core/Players/Avatar/Customize/ICustomizeStateController.h"
#include "Core/Players/Character/CharacterState.h"
#include "Core/Players/Character/IMotionApplier.h"
#include "Core/Players/Character/MovementReferenceParameters.h"

#include "engine/Animation/Animator.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Reactive/Callbacks.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <vector>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace hv {

class CharacterBrain;

class CharacterStateController : public engine::Behaviour,
                                 public IMotionApplier,
                                 public engine::AnimatorIKReceiver,
                                 public ISittingCharacter,
                                 public ICustomizeStateController {
 public:
  CharacterStateController() = default;
  // A copy keeps the settings; its initial state is its own state of the same class.
  CharacterStateController(const CharacterStateController& other);
  ~CharacterStateController() override;
  HV_CLONEABLE(CharacterStateController)

  /* SETTINGS */
  CharacterState* InitialState() const { return initialState_.Get(); }
  // The state current from start (set before the first frame).
  void SetInitialState(CharacterState* state);
  MovementReferenceParameters movementReferenceParameters;

  /* STATES */
  // Adds a T on the controller's object and registers it (templates built in code).
  template <class T, class... Args>
  T* AddState(Args&&... args) {
    T* state = object().template AddComponent<T>(std::forward<Args>(args)...);
    RegisterState(state);
    return state;
  }
  // Registers a state under its class name; the first one of a name stays.
  void RegisterState(CharacterState* state);
  template <class T>
  T* GetState() const {
    return dynamic_cast<T*>(GetState(T::kStateName));
  }
  CharacterState* GetState(std::string_view name) const;
  ISitInChairState* SitState() const override;
  const std::map<std::string, engine::Ref<CharacterState>, std::less<>>& States() const { return states_; }

  CharacterState* CurrentState() const { return currentState_.Get(); }
  CharacterState* PreviousState() const { return previousState_.Get(); }

  /* TRANSITIONS */
  // Queues the state for the next check, unless it is missing or its Enable is false.
  void EnqueueTransition(CharacterState* state);
  template <class T>
  void EnqueueTransition() {
    EnqueueTransition(GetState<T>());
  }
  void EnqueueTransitionToPreviousState() { EnqueueTransition(PreviousState()); }
  // A new skin ends an attack or a death: normal movement is queued.
  void LeaveAttackOrDeadState() override;
  // Switches now, without asking the state and whatever its Enable; raises no
  // OnStateChange. With applyAnimatorController the state's controller is applied
  // (when allowed) and the animator advanced by 0 s.
  void ForceState(CharacterState* state, bool applyAnimatorController);
  // (from, to) at every switch made by a transition.
  engine::Disposable OnStateChange(std::function<void(CharacterState* from, CharacterState* to)> listener) {
    return stateChanged_.AddListener(std::move(listener));
  }

  /* CHARACTER */
  engine::CharacterActor* Actor() const { return actor_.Get(); }
  CharacterBrain* Brain() const { return brain_.Get(); }
  // The character's animator: on the actor's object or below; none without one.
  engine::Animator* Animator() const;

  /* MOVEMENT REFERENCE */
  engine::Vector3 InputMovementReference() const { return movementReferenceParameters.InputMovementReference(); }
  engine::Vector3 MovementReferenceForward() const { return movementReferenceParameters.MovementReferenceForward(); }
  engine::Vector3 MovementReferenceRight() const { return movementReferenceParameters.MovementReferenceRight(); }
  engine::Transform* ExternalReference() const { return movementReferenceParameters.ExternalReference(); }
  void SetExternalReference(engine::Transform* reference) { movementReferenceParameters.SetExternalReference(reference); }
  MovementReferenceMode GetMovementReferenceMode() const { return movementReferenceParameters.movementReferenceMode; }
  void SetMovementReferenceMode(MovementReferenceMode mode) { movementReferenceParameters.movementReferenceMode = mode; }

  /* IMotionApplier: the normal movement, attack, dead and sit-in-chair states' controllers */
  void SetRuntimeAnimatorControllers(Controller normalMovement, Controller attack, Controller dead,
                                     Controller sitInChair, Controller knockBack) override;

  // One physics step of the machine (the engine's fixed step calls it).
  void Step(float dt);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFixedStep() override;
  void OnAnimatorIK(int layerIndex) override;

 private:
  void FindCharacter();
  void RegisterBranchStates();
  bool CheckTransitions();
  bool CanApplyAnimatorController() const;
  void ApplyAnimatorController();
  bool AnimatorUsable() const;
  void SubscribeActor();

  engine::Ref<CharacterState> initialState_;
  std::string initialStateName_;
  std::map<std::string, engine::Ref<CharacterState>, std::less<>> states_;
  engine::Ref<engine::CharacterActor> actor_;
  engine::Ref<CharacterBrain> brain_;
  mutable engine::Ref<engine::Animator> animator_;
  engine::Ref<CharacterState> currentState_;
  engine::Ref<CharacterState> previousState_;
  std::vector<engine::Ref<CharacterState>> transitionsQueue_;
  engine::Callbacks<CharacterState*, CharacterState*> stateChanged_;
  engine::CompositeDisposable actorEvents_;
  engine::Ref<engine::Component> ikRelay_;
};

}  // namespace hv
