/*
 * Plays an emote's clips while the character stands in this state. An emote event stores the id
 * and starts Reload, which runs the player under a cancellable token. CheckExitTransition queues
 * the next state and cancels that token, as destruction does too.
 */
#include "Core/Players/Character/Emote.h"

#include "Core/Players/Character/CharacterStateController.h"
#include "Core/Players/Player/EmoteController.h"

#include "engine/Animation/Animator.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

void Emote::OnCreate() {
  CharacterState::OnCreate();
  stateType_ = StateType::Emote;
}

void Emote::OnStart() {
  CharacterState::OnStart();
  // The search runs down from the actor first, and up through the parents only if that finds
  // nothing.
  if (!emoteController) {
    const engine::SceneObject* character = Actor() ? &Actor()->object() : &object();
    emoteController = engine::Ref<EmoteController>(character->GetComponentInChildren<EmoteController>(true));
    if (!emoteController) emoteController = engine::Ref<EmoteController>(object().GetComponentInParent<EmoteController>(true));
  }
  emotePlayer_.emplace(Animator(), RuntimeAnimatorController(),
                       clipSource ? clipSource : EmotePlayer::ResourceClips(resources_));
  if (auto* emotes = emoteController.Get()) {
    emotes->OnEmoteAsObservable().Subscribe([this](const EmoteEvent& e) { SetEmote(e.EmoteId); }).AddTo(this);
  }
}

void Emote::OnDestroy() {
  CancelAnimation();
  CharacterState::OnDestroy();
}

engine::Animator* Emote::Animator() const {
  auto* controller = StateController();
  return controller ? controller->Animator() : nullptr;
}

void Emote::SetEmote(const std::string& emoteId) {
  emoteId_ = emoteId;
  auto reload = Reload();
  reload.Forget();
}

engine::Task<void> Emote::Reload() {
  // Before OnStart there is no player, so an id set earlier is only stored.
  if (isWaiting_ || !emotePlayer_) co_return;
  isWaiting_ = true;
  // Linked to the destroy token, so either source stops the clips. The isWaiting_ guard keeps a
  // running play's source from being replaced.
  animationCTS_ = std::make_unique<engine::CancellationTokenSource>(
      engine::CancellationTokenSource::CreateLinkedTokenSource(std::vector<engine::CancellationToken>{DestroyToken()}));
  try {
    auto playing = emotePlayer_->Play(emoteId_, animationCTS_->Token());
    co_await playing;
  } catch (const engine::OperationCanceledException&) {
    // Cleared before rethrowing, or no later emote could play.
    isWaiting_ = false;
    throw;
  } catch (const std::exception& e) {
    isWaiting_ = false;
    engine::Debug::LogWarning("Emote {}: {}", emoteId_, e.what());
    co_return;
  }
  isWaiting_ = false;
}

bool Emote::CheckEnterTransition(CharacterState* /*fromState*/) { return GetCharacterActions().emote.value; }

void Emote::CheckExitTransition() {
  auto* controller = StateController();
  if (!controller) return;
  const CharacterActions actions = GetCharacterActions();
  CharacterState* next = nullptr;
  // The order is the priority: attack wins over dead, and both win over moving, jumping or
  // cancelling.
  if (actions.attack.Started) {
    next = controller->GetState("Attack");
  } else if (actions.dead.Started) {
    next = controller->GetState("Dead");
  } else if (actions.emote.Canceled || actions.movement.Detected() || actions.jump.Started) {
    next = controller->GetState("NormalMovement");
  }
  if (!next) return;
  controller->EnqueueTransition(next);
  CancelAnimation();
}

void Emote::CancelAnimation() {
  if (animationCTS_) animationCTS_->Cancel();
}

}  // namespace hv
