/*
 * Shows an avatar in the shop through its own camera and plays the emotes it is sent. Build
 * assembles the object while inactive, and waking it runs OnCreate, which connects customiser,
 * camera and rotate view. From then on OnLateUpdate keeps the camera's picture over the image
 * rectangle, and OnReceivedDataAsync switches between emotes and normal movement.
 */
#include "Core/Views/Shop/ShopPreviewAvatar.h"

#include "Base/ServiceLocator.h"
#include "Core/LifetimeScopes/Player/OnlinePlayerTemplate.h"
#include "Core/Service/Avatar/Customize/OnlinePlayerAvatar.h"
#include "Core/Service/Download/IUnixtimeService.h"

#include "engine/Animation/Animator.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Data/RecordJson.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Screen.h"

#include <algorithm>

namespace hv {

ShopPreviewAvatar* ShopPreviewAvatar::Build(engine::SceneObject* parent, engine::RectTransform* imageRect,
                                            ShopRotateCharacterView* rotateView) {
  // Inactive while it is put together: the avatar makes its customiser when it wakes.
  auto* root = engine::SceneObject::Create("ShopPreviewAvatar", parent);
  root->SetActive(false);
  auto* pivot = engine::SceneObject::Create(OnlinePlayerAvatar::kPivotName, root);
  pivot->AddComponent<engine::Animator>();
  auto* avatar = root->AddComponent<OnlinePlayerAvatar>();
  auto* preview = root->AddComponent<ShopPreviewAvatar>();

  engine::Camera* camera = rotateView ? rotateView->ViewCamera() : nullptr;
  if (camera != nullptr) {
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0.82f, 0.86f, 0.92f, 1.f});
    camera->SetDepth(10.f);  // over the world's camera, under the interface
  }
  preview->camera_ = camera;
  preview->imageRect_ = imageRect;
  preview->rotateView_ = rotateView;
  (void)avatar;
  // Waking comes last because OnCreate reads the camera, image and rotate view assigned above.
  root->SetActive(true);
  return preview;
}

void ShopPreviewAvatar::OnCreate() {
  // After the avatar's own creation, which makes its customiser.
  auto* avatar = GetComponent<OnlinePlayerAvatar>();
  SetParts(avatar ? avatar->Customize() : nullptr, camera_.Get(), imageRect_.Get());
  if (auto* rotate = rotateView_.Get()) rotate->SetPlayer(&transform(), customize_.Get());
}

void ShopPreviewAvatar::SetParts(OnlinePlayerCustomize* customize, engine::Camera* camera,
                                 engine::RectTransform* imageRect) {
  customize_ = customize;
  camera_ = camera;
  imageRect_ = imageRect;
  // The pivot is found by the name Build gave it. Without it or its animator no emote player is
  // made, and emotes are then accepted but not played.
  engine::Transform* pivot = customize ? customize->transform().Find(OnlinePlayerAvatar::kPivotName) : nullptr;
  engine::Animator* animator = pivot ? pivot->object().GetComponent<engine::Animator>() : nullptr;
  if (animator != nullptr) emotePlayer_ = std::make_unique<EmotePlayer>(animator, EmoteStateAnimatorController());
}

void ShopPreviewAvatar::SetPictureVisible(bool visible) {
  pictureVisible_ = visible;
  if (auto* camera = camera_.Get()) camera->SetEnabled(visible);
}

void ShopPreviewAvatar::OnLateUpdate() {
  auto* camera = camera_.Get();
  auto* image = imageRect_.Get();
  if (camera == nullptr || image == nullptr || !pictureVisible_) return;
  // At least 1, so a screen size of zero cannot cause a division by zero.
  const float w = static_cast<float>(std::max(1, engine::Screen::width()));
  const float h = static_cast<float>(std::max(1, engine::Screen::height()));
  const engine::Rect r = image->WorldRect();
  // Turns pixels into fractions of the screen: on a screen 1000 wide, an image at x 250 with width
  // 500 gives 0.25 and 0.5.
  camera->SetRect({r.x / w, r.y / h, r.width / w, r.height / h});
}

engine::Task<void> ShopPreviewAvatar::OnReceivedDataAsync(PlayerAnimationType type, std::int64_t sendTimeMs,
                                                          SyncPlayerAnimationData record) {
  const auto* clock = ServiceLocator::TryGet<IUnixtimeService>();
  // Without a clock the record counts as due now, so the wait below is zero.
  const std::int64_t now = clock ? clock->UnixtimeMsecOnServer() : sendTimeMs;
  // No sync delay of its own: a record in the past plays at once.
  if (const std::int64_t wait = sendTimeMs - now; wait > 0) {
    // A record stamped 5000 at server time 4200 waits 800 ms. The wait is capped at one minute.
    auto waiting = engine::Delay(static_cast<int>(std::min<std::int64_t>(wait, 60'000)), DestroyToken());
    co_await waiting;
  }
  // Stops the emote still playing. A cancelled source stays cancelled, so the next emote needs a
  // new one.
  emoteCts_.Cancel();
  emoteCts_ = engine::CancellationTokenSource();
  if (type == PlayerAnimationType::NormalMovement) {
    playingEmote_.reset();
    if (emotePlayer_ && emotePlayer_->Animator() && normalController_) {
      emotePlayer_->Animator()->SetController(normalController_);
    }
    co_return;
  }
  if (type != PlayerAnimationType::Emote) co_return;
  const EmoteData emote = engine::RecordJson::FromJson<EmoteData>(record.data);
  // Drops repeated and late records: after counter 3, another 3 or a 2 is ignored and 4 plays.
  if (emote.counter <= lastCounter_) co_return;
  lastCounter_ = emote.counter;
  playingEmote_ = emote.id;
  // Saved only once, before the first emote, so a later emote cannot store an emote's controller
  // as the normal one.
  if (emotePlayer_ && emotePlayer_->Animator() && !normalController_) {
    normalController_ = emotePlayer_->Animator()->controller();
  }
  if (emotePlayer_) PlayQuietly(emotePlayer_->Play(emote.id, emoteCts_.Token()), emote.id).Forget();
}

engine::Task<void> ShopPreviewAvatar::PlayQuietly(engine::Task<void> playing, std::string emoteId) {
  // An emote whose clips cannot be had leaves the preview standing: the shop goes on.
  try {
    co_await playing;
  } catch (const engine::OperationCanceledException&) {
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("shop preview: emote '{}' does not play: {}", emoteId, e.what());
  }
}

}  // namespace hv
