/*
 * Drives a character's current state through physics steps, actor simulation and IK. Once started,
 * the current state changes in two ways: Step takes the first queued candidate that accepts, while
 * ForceState switches at the call and leaves the queue alone. Simulation and IK events look up the
 * current state each time they arrive, so a switch needs no new subscription. States are kept by
 * class name, which lets a copied controller find its own initial state.
 */
#include "Core/Players/Character/CharacterStateController.h"

#include "Core/Players/Character/NormalMovement.h"
#include "Core/Players/Character/SitInChair.h"
#include "Core/Players/Player/CharacterBrain.h"

#include "engine/Core/FrameLoop.h"

namespace hv {

namespace {

// Hands the IK pass of an animator on another object of the character to its controller.
class CharacterStateIKRelay final : public engine::Component, public engine::AnimatorIKReceiver {
 public:
  explicit CharacterStateIKRelay(CharacterStateController* controller) : controller_(controller) {}
  // A copy belongs to the copied character: it finds that one's controller on first use.
  CharacterStateIKRelay(const CharacterStateIKRelay& other) : engine::Component(other) {}
  HV_CLONEABLE(CharacterStateIKRelay)

  void OnAnimatorIK(int layerIndex) override {
    if (!controller_) {
      // Climbs from the animator's object and searches each ancestor's whole subtree, so the
      // nearest ancestor with a controller in its branch wins. The result is cached.
      for (const engine::SceneObject* o = &object(); o && !controller_; o = o->parent()) {
        controller_ = engine::Ref(o->GetComponentInChildren<CharacterStateController>(true));
      }
    }
    if (auto* c = controller_.Get()) {
      if (auto* state = c->CurrentState()) state->UpdateIK(layerIndex);
    }
  }

 private:
  engine::Ref<CharacterStateController> controller_;
};

}  // namespace

// The initial state's reference, the registered states and the current state are left out, since
// they belong to the source character. OnStart resolves the copied name among the copy's own
// states.
CharacterStateController::CharacterStateController(const CharacterStateController& other)
    : engine::Behaviour(other),
      movementReferenceParameters(other.movementReferenceParameters),
      initialStateName_(other.initialStateName_) {}

CharacterStateController::~CharacterStateController() = default;

// The name is stored beside the reference because only the name survives a copy; null clears both.
void CharacterStateController::SetInitialState(CharacterState* state) {
  initialState_ = engine::Ref<CharacterState>(state);
  initialStateName_ = state ? std::string(state->StateName()) : std::string();
}

void CharacterStateController::OnCreate() {
  // The actor must be looked up first: registration starts from its object and falls back to the
  // controller's own.
  FindCharacter();
  RegisterBranchStates();
}

void CharacterStateController::FindCharacter() {
  const engine::SceneObject* mine = &object();
  if (!actor_) {
    const engine::SceneObject* root = mine;
    while (root->parent()) root = root->parent();
    for (auto* actor : root->GetComponentsInChildren<engine::CharacterActor>(true)) {
      const engine::SceneObject* at = &actor->object();
      if (mine->transform().IsChildOf(&at->transform()) || at->transform().IsChildOf(&mine->transform())) {
        actor_ = engine::Ref<engine::CharacterActor>(actor);
        break;
      }
    }
  }
  const engine::SceneObject* character = actor_ ? &actor_->object() : mine;
  if (!brain_) brain_ = engine::Ref<CharacterBrain>(character->GetComponentInChildren<CharacterBrain>(true));
}

void CharacterStateController::RegisterBranchStates() {
  const engine::SceneObject* character = actor_ ? &actor_->object() : &object();
  for (auto* state : character->GetComponentsInChildren<CharacterState>(true)) RegisterState(state);
}

void CharacterStateController::RegisterState(CharacterState* state) {
  if (!state) return;
  auto it = states_.find(state->StateName());
  if (it != states_.end() && it->second) return;
  states_[std::string(state->StateName())] = engine::Ref<CharacterState>(state);
  if (!state->controller_) state->controller_ = engine::Ref<CharacterStateController>(this);
}

ISitInChairState* CharacterStateController::SitState() const { return GetState<SitInChair>(); }

CharacterState* CharacterStateController::GetState(std::string_view name) const {
  auto it = states_.find(name);
  return it == states_.end() ? nullptr : it->second.Get();
}

void CharacterStateController::OnStart() {
  // Parts of the character added after the controller are found now.
  FindCharacter();
  RegisterBranchStates();
  SubscribeActor();
  CharacterState* initial = initialState_.Get();
  if (!initial && !initialStateName_.empty()) initial = GetState(initialStateName_);
  // This tests the component's enabled flag, not the state's Enable. Without a current state Step
  // returns early, so queued candidates are not taken until ForceState sets one.
  currentState_ = engine::Ref<CharacterState>(initial && initial->enabled() ? initial : nullptr);
  if (auto* current = CurrentState()) {
    // At start the state is its own predecessor and dt is 0. Here the animator controller is
    // applied after the enter hook, while Step applies it before.
    current->EnterBehaviour(0, current);
    ApplyAnimatorController();
  }
  movementReferenceParameters.Initialize(Actor());
}

void CharacterStateController::OnEnable() { SubscribeActor(); }

void CharacterStateController::OnDisable() { actorEvents_.Clear(); }

void CharacterStateController::SubscribeActor() {
  engine::CharacterActor* actor = Actor();
  // Both OnStart and OnEnable come here. The count keeps a single pair of subscriptions; a second
  // pair would run the current state's simulation hooks twice per step.
  if (!actor || actorEvents_.Count() > 0 || !IsActiveAndEnabled()) return;
  actorEvents_.Add(actor->OnPreSimulation([this](float dt) {
    if (auto* state = CurrentState(); state && AnimatorUsable()) state->PreCharacterSimulation(dt);
  }));
  actorEvents_.Add(actor->OnPostSimulation([this](float dt) {
    if (auto* state = CurrentState(); state && AnimatorUsable()) state->PostCharacterSimulation(dt);
  }));
}

void CharacterStateController::OnFixedStep() { Step(static_cast<float>(engine::Time::fixedDeltaTime())); }

void CharacterStateController::Step(float dt) {
  CharacterState* current = CurrentState();
  if (!Actor() || !current || !current->IsActiveAndEnabled()) return;

  const CharacterBrain* brain = Brain();
  // Done before the transition check, so exit tests and updates see this step's input; without a
  // brain the input is zero.
  movementReferenceParameters.UpdateData(brain ? brain->GetCharacterActions().movement.value : engine::Vector2());

  const bool changed = CheckTransitions();
  // Cleared before the exit, enter and update hooks run, so what they queue waits for the next
  // step instead of being lost.
  transitionsQueue_.clear();
  if (changed) {
    // currentState_ has already moved on, so CurrentState() called inside the exit hook returns
    // the new state.
    if (auto* previous = PreviousState()) previous->ExitBehaviour(dt, CurrentState());
    ApplyAnimatorController();
    if (auto* entered = CurrentState()) entered->EnterBehaviour(dt, PreviousState());
  }

  // Read again, because the switch above or a ForceState from a hook may have replaced the state.
  current = CurrentState();
  if (!current) return;
  current->PreUpdateBehaviour(dt);
  current->UpdateBehaviour(dt);
  current->PostUpdateBehaviour(dt);
}

// Needs a current state, which Step has checked. If the first of three candidates refuses and the
// second accepts, the loop ends at index 1 and the third is never asked.
bool CharacterStateController::CheckTransitions() {
  CharacterState* current = CurrentState();
  current->CheckExitTransition();
  // By index: a candidate's enter test may queue more, which still take part.
  for (size_t i = 0; i < transitionsQueue_.size(); ++i) {
    CharacterState* candidate = transitionsQueue_[i].Get();
    // Enable was tested when queueing; since then the component may have been disabled or its
    // reference become empty.
    if (!candidate || !candidate->enabled()) continue;
    if (!candidate->CheckEnterTransition(current)) continue;
    // Listeners run before the references change, so CurrentState() still returns the old state to
    // them.
    stateChanged_.Invoke(current, candidate);
    previousState_ = engine::Ref<CharacterState>(current);
    currentState_ = engine::Ref<CharacterState>(candidate);
    return true;
  }
  return false;
}

void CharacterStateController::LeaveAttackOrDeadState() {
  const CharacterState* current = CurrentState();
  if (!current) return;
  const StateType type = current->GetStateType();
  if (type == StateType::Attack || type == StateType::Dead) EnqueueTransition<NormalMovement>();
}

void CharacterStateController::EnqueueTransition(CharacterState* state) {
  if (!state || !state->Enable) return;
  transitionsQueue_.emplace_back(state);
}

void CharacterStateController::ForceState(CharacterState* state, bool applyAnimatorController) {
  if (!state) return;
  CharacterState* old = CurrentState();
  previousState_ = engine::Ref<CharacterState>(old);
  // Set before CanApplyAnimatorController, which judges the current state. Forcing the current
  // state into itself also makes it its own previous state.
  currentState_ = engine::Ref<CharacterState>(state);
  const float dt = static_cast<float>(engine::Time::deltaTime());
  if (old) old->ExitBehaviour(dt, state);
  if (applyAnimatorController && CanApplyAnimatorController()) {
    engine::Animator* animator = Animator();
    animator->SetController(state->RuntimeAnimatorController());
    // Evaluates the new controller now, so the animator is already running it when the enter hook
    // is called.
    animator->Update(0);
  }
  state->EnterBehaviour(dt, old);
}

engine::Animator* CharacterStateController::Animator() const {
  if (auto* cached = animator_.Get()) return cached;
  const engine::SceneObject* character = actor_ ? &actor_->object() : &object();
  auto* animator = character->GetComponentInChildren<engine::Animator>(true);
  animator_ = engine::Ref<engine::Animator>(animator);
  // An animator on the controller's own object reaches OnAnimatorIK directly; one elsewhere gets a
  // relay, added only if it has none.
  if (animator && &animator->object() != &object() && !animator->GetComponent<CharacterStateIKRelay>()) {
    // The IK pass reaches receivers on the animator's own object.
    animator->object().AddComponent<CharacterStateIKRelay>(const_cast<CharacterStateController*>(this));
  }
  return animator;
}

bool CharacterStateController::CanApplyAnimatorController() const {
  const CharacterState* current = CurrentState();
  // Animator() comes last, so the search, which may add a relay, runs only when there is a
  // controller to apply.
  return current && current->overrideAnimatorController && current->RuntimeAnimatorController() && Animator();
}

void CharacterStateController::ApplyAnimatorController() {
  if (!CanApplyAnimatorController()) return;
  Animator()->SetController(CurrentState()->RuntimeAnimatorController());
}

// Gates the simulation hooks only: Step updates the state even without a usable animator.
bool CharacterStateController::AnimatorUsable() const {
  const engine::Animator* animator = Animator();
  return animator && animator->controller() && animator->object().IsActiveInHierarchy();
}

void CharacterStateController::OnAnimatorIK(int layerIndex) {
  if (auto* state = CurrentState()) state->UpdateIK(layerIndex);
}

void CharacterStateController::SetRuntimeAnimatorControllers(Controller normalMovement, Controller attack,
                                                             Controller dead, Controller sitInChair,
                                                             Controller /*knockBack*/) {
  // Looked up by name: the attack and dead states are not known to this layer's headers.
  std::pair<const char*, Controller*> targets[] = {
      {"NormalMovement", &normalMovement}, {"Attack", &attack}, {"Dead", &dead}, {"SitInChair", &sitInChair}};
  for (auto& [name, controller] : targets) {
    if (!*controller) continue;  // kept (IMotionApplier)
    // The current state is forced into itself with its new controller; the others just store
    // theirs until they become current.
    if (auto* state = GetState(name)) state->SetRuntimeAnimatorController(*controller);
  }
}

}  // namespace hv
