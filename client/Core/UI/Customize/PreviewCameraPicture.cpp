/*
 * Gives the preview camera a render texture made at start and shows that texture in the raw image,
 * then undoes both links before the texture is destroyed.
 */
#include "Core/UI/Customize/PreviewCameraPicture.h"

namespace hv {

void PreviewCameraPicture::OnStart() {
  auto* camera = camera_.Get();
  auto* picture = picture_.Get();
  if (camera == nullptr || picture == nullptr) return;
  target_ = std::make_shared<engine::RenderTexture>(kPictureSize, kPictureSize, 24);
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor({0.82f, 0.86f, 0.92f, 1.f});
  camera->SetTargetTexture(target_);
  picture->SetRenderTexture(target_);
  picture->SetColor(engine::Color::White());
}

void PreviewCameraPicture::OnDestroy() {
  // The camera is cleared only if it still draws into this texture, so a target set on it since
  // then stays.
  if (auto* camera = camera_.Get(); camera != nullptr && camera->targetTexture() == target_) {
    camera->SetTargetTexture(nullptr);
  }
  if (auto* picture = picture_.Get()) picture->SetRenderTexture(nullptr);
  if (target_) target_->Destroy();
  target_.reset();
  engine::Behaviour::OnDestroy();
}

}  // namespace hv
