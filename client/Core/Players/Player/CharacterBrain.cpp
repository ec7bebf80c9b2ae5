/*
 * Gathers a character's actions from one source per update, an AI behaviour or the player's input
 * handler, and passes them through the global behaviour before their timing is advanced. Frame
 * updates and fixed steps share one path through Tick. A coroutine that lives only while the
 * component is enabled raises a flag after the brain's own fixed step, and the following Tick
 * lowers it by resetting the record. The actor part keeps a component reference beside the
 * interface pointer to tell whether the actor still exists.
 */
#include "Core/Players/Player/CharacterBrain.h"

#include "Core/Services/InputSettings/InputSettingsRepository.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"
#include "engine/Core/FrameLoop.h"

namespace hv {

CharacterBrain::~CharacterBrain() { StopAfterPhysicsLoop(); }

/* LIFECYCLE */

void CharacterBrain::OnCreate() {
  characterActions_.InitializeActions();
  inputHandlerSettings.Initialize(object());
  SetGlobalBehaviour(globalBehaviour.Get());
}

void CharacterBrain::OnEnable() {
  // The token source doubles as the running mark, so a second enable cannot start a second loop.
  if (!postSimulationCts_) {
    postSimulationCts_ = std::make_unique<engine::CancellationTokenSource>();
    AfterPhysicsLoop(postSimulationCts_->Token()).Forget();
  }
  characterActions_.InitializeActions();
  characterActions_.Reset();
}

void CharacterBrain::OnStart() {
  // A template may name its handler kind after creation.
  inputHandlerSettings.Initialize(object());
  SetBrainType(isAI);
}

void CharacterBrain::OnDisable() {
  characterActions_.Reset();
  StopAfterPhysicsLoop();
}

void CharacterBrain::StopAfterPhysicsLoop() {
  if (!postSimulationCts_) return;
  // Cancelling comes before the release, since the loop ends through the exception its wait throws
  // on cancellation. Both disabling and destruction come here; the second call finds null and
  // returns.
  postSimulationCts_->Cancel();
  postSimulationCts_.reset();
}

engine::Task<void> CharacterBrain::AfterPhysicsLoop(engine::CancellationToken ct) {
  try {
    for (;;) {
      // A fixed-step wait resumes after the behaviours' step (this brain's step update
      // included) and before the simulation, so the next update the brain makes is the
      // first one after that physics step.
      auto step = engine::WaitForFixedStep(ct);
      co_await step;
      dirty_ = true;
    }
  } catch (const engine::OperationCanceledException&) {
    // Disabled or destroyed: the loop ends quietly.
  }
}

void CharacterBrain::OnUpdate() { Tick(static_cast<float>(engine::Time::deltaTime())); }

void CharacterBrain::OnFixedStep() { Tick(static_cast<float>(engine::Time::fixedDeltaTime())); }

/* UPDATE */

void CharacterBrain::Tick(float dt) {
  // The flag is lowered before the refill, so one physics step causes one reset however many
  // frames follow it.
  if (dirty_) {
    dirty_ = false;
    characterActions_.Reset();
  }
  UpdateBrain(dt);
  SetIsMoving();
}

void CharacterBrain::UpdateBrain(float dt) {
  if (engine::Time::timeScale() == 0) return;
  if (isAI) {
    auto* behaviour = currentAIBehaviour_.Get();
    // Without a behaviour the global behaviour and the timing update are skipped too.
    if (!behaviour) return;
    behaviour->UpdateBehaviour(dt);
    characterActions_.SetValues(behaviour->characterActions);
  } else if (input_ && input_->IsMovable()) {
    characterActions_.SetValues(inputHandlerSettings.InputHandler());
  }
  if (auto* global = globalBehaviour.Get()) {
    // The global behaviour starts from the values just gathered, so whatever it leaves alone comes
    // back unchanged.
    global->characterActions.SetValues(characterActions_);
    global->UpdateBehaviour(dt);
    characterActions_.SetValues(global->characterActions);
  }
  characterActions_.Update(dt);
}

void CharacterBrain::SetIsMoving() {
  if (isAI || !input_) return;
  input_->SetIsMoving(characterActions_.movement.Detected());
}

/* CONTROL */

void CharacterBrain::SetBrainType(bool AI) {
  characterActions_.Reset();
  if (AI) SetAIBehaviour(aiBehaviour.Get());
  isAI = AI;
}

void CharacterBrain::SetAIBehaviour(CharacterAIBehaviour* behaviour) {
  // Null keeps the current behaviour in force, and choosing the same one again does not re-enter
  // it.
  if (!behaviour || behaviour == currentAIBehaviour_.Get()) return;
  const float dt = static_cast<float>(engine::Time::deltaTime());
  if (auto* previous = currentAIBehaviour_.Get()) previous->ExitBehaviour(dt);
  characterActions_.Reset();
  currentAIBehaviour_ = engine::Ref<CharacterAIBehaviour>(behaviour);
  behaviour->EnterBehaviour(dt);
}

void CharacterBrain::SetGlobalBehaviour(CharacterAIBehaviour* behaviour) {
  if (!behaviour) return;
  globalBehaviour = engine::Ref<CharacterAIBehaviour>(behaviour);
  // Entered even when already stored, because OnCreate passes in the field's own value.
  behaviour->EnterBehaviour(static_cast<float>(engine::Time::deltaTime()));
}

/* LOCAL PLAYER */

void CharacterBrain::SetActor(ICharacterActor* actor) {
  auto* component = dynamic_cast<engine::Component*>(actor);
  if (actor && !component) throw engine::ArgumentException("The character actor must be a component");
  actor_ = actor;
  actorComponent_ = engine::Ref<engine::Component>(component);
}

engine::Transform* CharacterBrain::CharacterTransform() const {
  return actorComponent_ ? &actorComponent_->transform() : nullptr;
}

bool CharacterBrain::IsLocalPlayer(const engine::SceneObject& object) const {
  if (!actorComponent_) return false;
  const engine::SceneObject* mine = &actorComponent_->object();
  // The walk starts at the object itself: a hand under an arm under the character matches on the
  // third pass.
  for (const engine::SceneObject* o = &object; o; o = o->parent()) {
    if (o == mine) return true;
  }
  return false;
}

}  // namespace hv
