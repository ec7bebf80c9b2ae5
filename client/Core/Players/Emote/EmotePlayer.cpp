/*
 * Loads an emote's clips through a replaceable source, waits a few frames and puts them on the
 * animator through an override of the default controller. The two OverrideClipAsync overloads skip
 * loading and waiting and go straight to the same final step, Override. The running coroutine
 * works on its own copies, so it does not depend on the player staying alive.
 */
#include "Core/Players/Emote/EmotePlayer.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"

namespace hv {

namespace {

// A free coroutine rather than a coroutine lambda: its parameters are moved into its own frame, so
// the task stays valid even if the std::function that started it is destroyed meanwhile.
engine::Task<EmoteResourceService::Clips> FromResourceService(DeferredAppService<EmoteResourceService> resources,
                                                              std::string emoteId) {
  auto loading = resources->DownloadAnimationClipAsync(std::move(emoteId));
  auto clips = co_await loading;
  co_return clips;
}

}  // namespace

EmotePlayer::ClipSource EmotePlayer::ResourceClips(DeferredAppService<EmoteResourceService> resources) {
  return [resources](std::string emoteId) { return FromResourceService(resources, std::move(emoteId)); };
}

EmotePlayer::EmotePlayer(engine::Animator* animator, std::shared_ptr<engine::AnimatorController> defaultController,
                         ClipSource clips)
    : animator_(animator), defaultController_(std::move(defaultController)), clips_(std::move(clips)) {}

// Not a coroutine itself; it hands copies of the members to the static PlayOn, which therefore
// never touches `this` after a wait.
engine::Task<void> EmotePlayer::Play(std::string emoteId, engine::CancellationToken ct) {
  return PlayOn(animator_, defaultController_, clips_, std::move(emoteId), ct);
}

engine::Task<void> EmotePlayer::PlayOn(engine::Ref<engine::Animator> animator,
                                       std::shared_ptr<engine::AnimatorController> defaultController, ClipSource clips,
                                       std::string emoteId, engine::CancellationToken ct) {
  auto loading = clips(emoteId);
  auto [clip, intro] = co_await loading;
  // A cancel that came during the load takes effect here, before the animator is changed.
  ct.ThrowIfCancellationRequested();
  // An unknown emote yields a null clip, and the current animation stays as it is.
  if (!clip) co_return;
  auto frames = engine::DelayFrames(kStartDelayFrames, ct);
  co_await frames;
  // The animator is looked up only now because it may have been destroyed during the load or the
  // frame delay.
  if (auto* a = animator.Get()) Override(a, defaultController, intro, clip);
}

void EmotePlayer::OverrideClipAsync(std::shared_ptr<engine::AnimationClip> clip) {
  if (auto* a = animator_.Get()) Override(a, defaultController_, nullptr, std::move(clip));
}

void EmotePlayer::OverrideClipAsync(std::shared_ptr<engine::AnimationClip> introClip,
                                    std::shared_ptr<engine::AnimationClip> loopClip) {
  if (auto* a = animator_.Get()) Override(a, defaultController_, std::move(introClip), std::move(loopClip));
}

void EmotePlayer::Override(engine::Animator* animator,
                           const std::shared_ptr<engine::AnimatorController>& defaultController,
                           std::shared_ptr<engine::AnimationClip> introClip,
                           std::shared_ptr<engine::AnimationClip> loopClip) {
  if (!defaultController) return;
  auto controller = std::make_shared<engine::AnimatorOverrideController>(defaultController);
  // Must be read before the pointer is moved from below, since it also selects the start state.
  const bool withIntro = introClip != nullptr;
  if (withIntro) controller->SetOverride(DefaultIntroClipName, std::move(introClip));
  controller->SetOverride(DefaultClipName, std::move(loopClip));
  animator->SetController(controller);
  const char* state = withIntro ? IntroStateName : EmoteStateName;
  // A controller lacking the state still receives the clips; only the explicit start at time 0 is
  // skipped.
  if (animator->HasState(state)) animator->Play(state, 0, 0.f);
  animator->Update(0);
}

}  // namespace hv
