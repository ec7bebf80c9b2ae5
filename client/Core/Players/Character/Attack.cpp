/*
 * Runs an attack as a variant of normal movement. Entering blocks movement input and hands the
 * attack record to the animator, CheckExitTransition then watches for a death or the animator's
 * end state, and leaving undoes the block and the brain's attack action. The holdsMovementBlock_
 * flag pairs each block with one release, whether ExitBehaviour or OnDestroy comes first.
 */
#include "Core/Players/Character/Attack.h"

#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/Players/Character/CharacterStateController.h"
#include "Core/Players/Player/CharacterBrain.h"

#include "Base/ServiceLocator.h"

#include "engine/Animation/Animator.h"

namespace hv {

void Attack::OnCreate() {
  NormalMovement::OnCreate();
  stateType_ = StateType::Attack;
}

void Attack::OnDestroy() {
  ReleaseMovementBlock();
  NormalMovement::OnDestroy();
}

void Attack::EnterBehaviour(float dt, CharacterState* fromState) {
  NormalMovement::EnterBehaviour(dt, fromState);
  // The filter is a count, so entering again while the block is held must not add a second one.
  if (!holdsMovementBlock_) {
    input_->AddMovableFilterCount();
    holdsMovementBlock_ = true;
  }
  auto* controller = StateController();
  engine::Animator* animator = controller ? controller->Animator() : nullptr;
  // The block is already taken here. With no animator or controller, CheckExitTransition can end
  // the state only on a death.
  if (!animator || !animator->controller()) return;
  if (animator->HasParameter(kAttackIdParameter, engine::AnimatorParameterType::Float)) {
    animator->SetFloat(kAttackIdParameter, static_cast<float>(attackData_.attackType));
  }
  if (animator->HasParameter(kContinuousAttackPhaseParameter, engine::AnimatorParameterType::Float)) {
    animator->SetFloat(kContinuousAttackPhaseParameter, static_cast<float>(attackData_.continuousAttackPhase));
  }
  // Comes after the parameters, so the animation starts with this attack's values.
  if (animator->HasState(kBeforeAttackState)) animator->CrossFade(kBeforeAttackState, 0);
}

void Attack::CheckExitTransition() {
  auto* controller = StateController();
  if (!controller) return;
  const CharacterActions actions = GetCharacterActions();
  // Tested first, so a death wins when the animation ends in the same check.
  if (actions.dead.Started) {
    controller->EnqueueTransition(controller->GetState("Dead"));
    return;
  }
  engine::Animator* animator = controller->Animator();
  if (animator && animator->controller() && animator->GetCurrentAnimatorStateInfo(0).name == kAttackEndState) {
    controller->EnqueueTransition(controller->GetState("NormalMovement"));
  }
}

void Attack::ExitBehaviour(float dt, CharacterState* toState) {
  NormalMovement::ExitBehaviour(dt, toState);
  verticalMovementParameters().canJump = true;
  ReleaseMovementBlock();
  if (auto* brain = Brain()) {
    CharacterActions actions = brain->GetCharacterActions();
    // Left on, the action would make normal movement queue another attack. The record is a local
    // copy and has to be written back.
    actions.attack.value = false;
    brain->SetAction(actions);
  }
  isNextAttackEnabled_ = true;
}

void Attack::ReleaseMovementBlock() {
  if (!holdsMovementBlock_) return;
  // Cleared before the look-up, so a later call does nothing even when no repository was found.
  holdsMovementBlock_ = false;
  // The repository may already be gone when the character outlives the app's services.
  if (auto* input = ServiceLocator::TryGet<InputSettingsRepository>()) input->SubMovableFilterCount();
}

}  // namespace hv
