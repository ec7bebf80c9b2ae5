#pragma once
// EmotePlayer: plays an emote's clips on an avatar's animator. The emote state's own
// controller is the default; an emote swaps its clip slots "walk" (the intro) and
// "idle" (the loop) in an override of it and plays "Intro" or "Emote" from the start.
//
//   hv::EmotePlayer player(animator, emoteStateController, hv::EmotePlayer::ResourceClips(resources));
//   auto playing = player.Play("emote-wave", cts.Token());
//   co_await playing;            // ends once the clips are on the animator
//
// The player holds its animator by Ref: a running Play whose animator is gone does
// nothing. Play's wait is cancelled by its token only. Main thread only.

#include "Base/AppService.h"
#include "Core/Players/Emote/EmoteResourceService.h"

#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Scene/Ref.h"

#include <functional>
#include <memory>
#include <string>

namespace hv {

class EmotePlayer {
 public:
  static constexpr const char* IntroStateName = "Intro";
  static constexpr const char* EmoteStateName = "Emote";
  static constexpr const char* DefaultClipName = "idle";
  static constexpr const char* DefaultIntroClipName = "walk";
  static inline const int32_t IntroHash = engine::Animator::StringToHash(IntroStateName);
  static inline const int32_t EmoteHash = engine::Animator::StringToHash(EmoteStateName);
  // Frames between the clips' arrival and their start, so that a state change made
  // in the same step installs its controller first.
  static constexpr int kStartDelayFrames = 2;

  // (clip, intro or none) of an emote id.
  using ClipSource = std::function<engine::Task<EmoteResourceService::Clips>(std::string emoteId)>;
  // The clips the emote resource service downloads (the app's source; tests give their own).
  static ClipSource ResourceClips(DeferredAppService<EmoteResourceService> resources);

  EmotePlayer(engine::Animator* animator, std::shared_ptr<engine::AnimatorController> defaultController,
              ClipSource clips);

  engine::Task<void> Play(std::string emoteId, engine::CancellationToken ct);
  void OverrideClipAsync(std::shared_ptr<engine::AnimationClip> clip);
  void OverrideClipAsync(std::shared_ptr<engine::AnimationClip> introClip, std::shared_ptr<engine::AnimationClip> loopClip);

  engine::Animator* Animator() const { return animator_.Get(); }
  const std::shared_ptr<engine::AnimatorController>& DefaultController() const { return defaultController_; }

 private:
  static engine::Task<void> PlayOn(engine::Ref<engine::Animator> animator,
                                   std::shared_ptr<engine::AnimatorController> defaultController, ClipSource clips,
                                   std::string emoteId, engine::CancellationToken ct);
  static void Override(engine::Animator* animator, const std::shared_ptr<engine::AnimatorController>& defaultController,
                       std::shared_ptr<engine::AnimationClip> introClip, std::shared_ptr<engine::AnimationClip> loopClip);

  engine::Ref<engine::Animator> animator_;
  std::shared_ptr<engine::AnimatorController> defaultController_;
  ClipSource clips_;
};

}  // namespace hv
