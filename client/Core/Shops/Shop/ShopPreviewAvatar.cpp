#include "Core/Shops/Shop/ShopPreviewAvatar.h"

#include "Base/TemplateLifetimeScope.h"
#include "Core/Players/Player/OnlinePlayerTemplate.h"
#include "Core/Players/Avatar/Customize/OnlinePlayerAvatar.h"
#include "Core/Players/Motion/StandardMovement.h"

#include "engine/Animation/Animator.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Data/RecordJson.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>

namespace hv {

ShopPreviewAvatar* ShopPreviewAvatar::Build(engine::SceneObject* parent, engine::RectTransform* imageRect,
                                            ShopRotateCharacterView* rotateView) {
  // Inactive while it is put together: the avatar makes its customiser when it wakes.
  auto* root = engine::SceneObject::Create("ShopPreviewAvatar", parent);
  root->SetActive(false);
  auto* pivot = engine::SceneObject::Create(OnlinePlayerAvatar::kPivotName, root);
  // It stands as the players do, in their idle, and returns to it after an emote.
  auto* animator = pivot->AddComponent<engine::Animator>();
  auto standing = StandardMovement::Standing("ShopPreviewMovement");
  animator->SetController(standing);
  auto* avatar = root->AddComponent<OnlinePlayerAvatar>();
  auto* preview = TemplateLifetimeScope::Inject(root->AddComponent<ShopPreviewAvatar>());

  engine::Camera* camera = rotateView ? rotateView->ViewCamera() : nullptr;
  if (camera != nullptr) {
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0.82f, 0.86f, 0.92f, 1.f});
    preview->target_ = std::make_shared<engine::RenderTexture>(kPictureSize, kPictureSize, 24);
    camera->SetTargetTexture(preview->target_);
  }
  preview->camera_ = camera;
  preview->picture_ = MakePicture(imageRect);
  preview->rotateView_ = rotateView;
  (void)avatar;
  preview->normalController_ = standing;
  root->SetActive(true);
  StandardMovement::LoadClipsAsync(standing, engine::Ref<engine::Animator>(animator), preview->DestroyToken()).Forget();
  return preview;
}

void ShopPreviewAvatar::OnCreate() {
  // After the avatar's own creation, which makes its customiser.
  auto* avatar = GetComponent<OnlinePlayerAvatar>();
  SetParts(avatar ? avatar->Customize() : nullptr, camera_.Get(), picture_.Get());
  if (auto* rotate = rotateView_.Get()) rotate->SetPlayer(&transform(), customize_.Get());
}

void ShopPreviewAvatar::SetParts(OnlinePlayerCustomize* customize, engine::Camera* camera,
                                 engine::RawImage* picture) {
  customize_ = customize;
  camera_ = camera;
  picture_ = picture;
  engine::Transform* pivot = customize ? customize->transform().Find(OnlinePlayerAvatar::kPivotName) : nullptr;
  engine::Animator* animator = pivot ? pivot->object().GetComponent<engine::Animator>() : nullptr;
  if (animator != nullptr) {
    emotePlayer_ =
        std::make_unique<EmotePlayer>(animator, EmoteStateAnimatorController(), EmotePlayer::ResourceClips(resources_));
  }
}

engine::RawImage* ShopPreviewAvatar::MakePicture(engine::RectTransform* imageRect) {
  if (imageRect == nullptr) return nullptr;
  auto* object = engine::SceneObject::Create<engine::RectTransform>("Picture", imageRect->owner());
  auto* rect = engine::RectTransform::Of(object);
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetSizeDelta({0, 0});
  object->transform().SetAsFirstSibling();  // under the spinner and the markers
  auto* picture = object->AddComponent<engine::RawImage>();
  picture->SetRaycastTarget(false);  // drags go to the image's gesture view
  picture->SetColor({1.f, 1.f, 1.f, 0.f});  // nothing drawn yet
  return picture;
}

void ShopPreviewAvatar::SetPicture(engine::RawImage* picture) {
  if (auto* old = picture_.Get(); old != nullptr && old != picture) {
    old->SetRenderTexture(nullptr);
    old->SetColor({1.f, 1.f, 1.f, 0.f});
  }
  picture_ = picture;
}

void ShopPreviewAvatar::SetPictureVisible(bool visible) {
  pictureVisible_ = visible;
  if (auto* camera = camera_.Get()) camera->SetEnabled(visible);
}

void ShopPreviewAvatar::OnLateUpdate() {
  auto* camera = camera_.Get();
  auto* picture = picture_.Get();
  // Without a drawing backend (headless) the camera never draws into its texture.
  if (camera == nullptr || picture == nullptr || !target_ || target_->surface() == nullptr) return;
  if (!pictureVisible_ || !camera->IsActiveAndEnabled()) return;
  // Shown straight from the camera's texture, as drawn this frame: nothing is read back.
  picture->SetRenderTexture(target_);
  picture->SetColor(engine::Color::White());
}

void ShopPreviewAvatar::OnDestroy() {
  if (auto* camera = camera_.Get()) camera->SetTargetTexture(nullptr);
  if (auto* picture = picture_.Get()) picture->SetRenderTexture(nullptr);
  if (target_) target_->Destroy();
  target_.reset();
  engine::Behaviour::OnDestroy();
}

engine::Task<void> ShopPreviewAvatar::OnReceivedDataAsync(PlayerAnimationType type, std::int64_t sendTimeMs,
                                                          SyncPlayerAnimationData record) {
  const std::int64_t now = serverClock_ ? serverClock_() : sendTimeMs;
  // No sync delay of its own: a record in the past plays at once.
  if (const std::int64_t wait = sendTimeMs - now; wait > 0) {
    auto waiting = engine::Delay(static_cast<int>(std::min<std::int64_t>(wait, 60'000)), DestroyToken());
    co_await waiting;
  }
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
  if (emote.counter <= lastCounter_) co_return;
  lastCounter_ = emote.counter;
  playingEmote_ = emote.id;
  // A preview built without its standing machine comes back to what it played before.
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
