#pragma once
// ShopPreviewAvatar: the shop screens' preview avatar, an avatar of its own far above
// the world that wears what the shop tries on, and its camera. The camera draws into a
// texture that the preview image's picture shows: the interface is drawn over every
// camera, so a picture drawn straight to the screen would lie under the dialog. Between
// emotes it stands in the players' idle (StandardMovement::Standing). Emotes reach it as
// animation records, as a remote player's do: each waits until its time stamp is past
// and plays only when its counter is greater than the last one played, so a stale
// record never replays.
//
//   auto* preview = hv::ShopPreviewAvatar::Build(dialogRoot, previewImageRect, rotateView);
//   co_await preview->Customize()->RequestUpdateSkin(address, nullptr, true);
//   co_await preview->OnReceivedDataAsync(record.type, record.tms, record);
//
// Main thread only.

#include "Core/Records/Action/SyncPlayerAnimationData.h"
#include "Core/Players/Avatar/Customize/OnlinePlayerCustomize.h"
#include "Core/Players/Emote/EmotePlayer.h"
#include "Core/UI/Customize/CustomizeRotateCharacterView.h"

#include "engine/Animation/AnimatorController.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Render/RenderTexture.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace hv {

class ShopPreviewAvatar : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr int kPictureSize = 512;

  // The emotes' clips (its builder injects it).
  HV_INJECT(DeferredAppService<EmoteResourceService>)
  void Construct(DeferredAppService<EmoteResourceService> resources) { resources_ = resources; }

  // The avatar under `parent`, its camera rig on `rotateView` (whose image is `imageRect`).
  static ShopPreviewAvatar* Build(engine::SceneObject* parent, engine::RectTransform* imageRect,
                                  ShopRotateCharacterView* rotateView);

  OnlinePlayerCustomize* Customize() const { return customize_.Get(); }
  engine::Camera* ViewCamera() const { return camera_.Get(); }
  // The emote playing (or last played), none after a return to normal movement.
  const std::optional<std::string>& PlayingEmote() const { return playingEmote_; }
  std::int32_t LastEmoteCounter() const { return lastCounter_; }

  // An animation record: Emote plays its EmoteData, NormalMovement stops the emote.
  engine::Task<void> OnReceivedDataAsync(PlayerAnimationType type, std::int64_t sendTimeMs,
                                         SyncPlayerAnimationData record);
  // Stops the effects started by emote events (the preview starts none of its own).
  void StopPlayingParticles() {}
  // The server's time in milliseconds that records are stamped against; without it a
  // record plays at once.
  void SetServerClock(std::function<std::int64_t()> clock) { serverClock_ = std::move(clock); }
  // While set, the camera draws and the picture shows it.
  void SetPictureVisible(bool visible);
  // Where the camera's picture shows (the placement dialog's while it is open).
  void SetPicture(engine::RawImage* picture);
  engine::RawImage* Picture() const { return picture_.Get(); }
  // The picture of the preview image `imageRect`: a child filling it, under its others.
  static engine::RawImage* MakePicture(engine::RectTransform* imageRect);

  void SetParts(OnlinePlayerCustomize* customize, engine::Camera* camera, engine::RawImage* picture);

 protected:
  void OnCreate() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  static engine::Task<void> PlayQuietly(engine::Task<void> playing, std::string emoteId);

  engine::Ref<OnlinePlayerCustomize> customize_;
  engine::Ref<engine::Camera> camera_;
  engine::Ref<engine::RawImage> picture_;
  std::shared_ptr<engine::RenderTexture> target_;
  engine::Ref<ShopRotateCharacterView> rotateView_;
  std::unique_ptr<EmotePlayer> emotePlayer_;
  DeferredAppService<EmoteResourceService> resources_;
  std::shared_ptr<engine::AnimatorController> normalController_;
  engine::CancellationTokenSource emoteCts_;
  std::optional<std::string> playingEmote_;
  std::int32_t lastCounter_ = -1;
  std::function<std::int64_t()> serverClock_;
  bool pictureVisible_ = true;
};

}  // namespace hv
