#pragma once
// ShopPreviewAvatar: the shop screens' preview avatar, an avatar of its own far above
// the world that wears what the shop tries on, and its camera, whose picture stands
// over the preview image on the screen. Emotes reach it as animation records, as a
// remote player's do: each waits until its time stamp is past and plays only when its
// counter is greater than the last one played, so a stale record never replays.
//
//   auto* preview = hv::ShopPreviewAvatar::Build(dialogRoot, previewImageRect, rotateView);
//   co_await preview->Customize()->RequestUpdateSkin(address, nullptr, true);
//   co_await preview->OnReceivedDataAsync(record.type, record.tms, record);
//
// Main thread only.

#include "Core/Data/Action/SyncPlayerAnimationData.h"
#include "Core/Service/Avatar/Customize/OnlinePlayerCustomize.h"
#include "Core/Service/Emote/EmotePlayer.h"
#include "Core/Views/Customize/CustomizeRotateCharacterView.h"

#include "engine/Animation/AnimatorController.h"
#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/RectTransform.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace hv {

class ShopPreviewAvatar : public engine::Behaviour {
 public:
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
  // While set, the camera's picture covers the image's place on the screen.
  void SetPictureVisible(bool visible);

  void SetParts(OnlinePlayerCustomize* customize, engine::Camera* camera, engine::RectTransform* imageRect);

 protected:
  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  static engine::Task<void> PlayQuietly(engine::Task<void> playing, std::string emoteId);

  engine::Ref<OnlinePlayerCustomize> customize_;
  engine::Ref<engine::Camera> camera_;
  engine::Ref<engine::RectTransform> imageRect_;
  engine::Ref<ShopRotateCharacterView> rotateView_;
  std::unique_ptr<EmotePlayer> emotePlayer_;
  std::shared_ptr<engine::AnimatorController> normalController_;
  engine::CancellationTokenSource emoteCts_;
  std::optional<std::string> playingEmote_;
  std::int32_t lastCounter_ = -1;
  bool pictureVisible_ = true;
};

}  // namespace hv
