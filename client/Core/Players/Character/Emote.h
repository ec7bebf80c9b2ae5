#pragma once
// Emote: the character performing an emote on the spot. The emote controller switches
// the brain's emote action on and publishes the emote; this state, entered on that
// action, plays the emote's clips through its EmotePlayer, and hands back to normal
// movement when the emote is cancelled, the player moves or jumps, or to Attack or
// Dead when those start.
//
//   auto* emote = controller->AddState<hv::Emote>();
//   emote->SetRuntimeAnimatorController(emoteStateController);   // "Intro", "Emote"
//   emote->emoteController = engine::Ref(emotes);                 // else found at start
//
// One emote plays at a time: an emote published while the previous one is still
// being loaded is stored but not played. Main thread only.

#include "Core/Players/Emote/EmotePlayer.h"
#include "Core/Players/Character/CharacterState.h"

#include "engine/Async/CancellationToken.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Async/Task.h"
#include "engine/Scene/Ref.h"

#include <memory>
#include <optional>
#include <string>

namespace hv {

class EmoteController;

class Emote : public CharacterState, public engine::Injectable {
  HV_CHARACTER_STATE(Emote)

 public:
  Emote() = default;
  // A copy keeps the settings; it makes its own player at start.
  Emote(const Emote& other) : CharacterState(other), clipSource(other.clipSource), resources_(other.resources_) {}
  HV_CLONEABLE(Emote)

  // The emote resource service, the clips' source unless clipSource is set.
  HV_INJECT(DeferredAppService<EmoteResourceService>)
  void Construct(DeferredAppService<EmoteResourceService> resources) { resources_ = resources; }

  /* SETTINGS */
  engine::Ref<EmoteController> emoteController;
  // Where the clips come from (the emote resource service when empty; tests).
  EmotePlayer::ClipSource clipSource;

  void SetEmote(const std::string& emoteId);
  const std::string& EmoteId() const { return emoteId_; }
  bool IsWaiting() const { return isWaiting_; }
  engine::Animator* Animator() const;
  EmotePlayer* Player() const { return emotePlayer_ ? &*emotePlayer_ : nullptr; }

  void UpdateBehaviour(float /*dt*/) override {}
  bool CheckEnterTransition(CharacterState* fromState) override;
  void CheckExitTransition() override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Task<void> Reload();
  void CancelAnimation();

  std::string emoteId_;
  bool isWaiting_ = false;
  mutable std::optional<EmotePlayer> emotePlayer_;
  std::unique_ptr<engine::CancellationTokenSource> animationCTS_;
  DeferredAppService<EmoteResourceService> resources_;
};

}  // namespace hv
