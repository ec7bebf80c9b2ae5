#pragma once
// PreviewCameraPicture: shows what a preview camera sees in a raw image: the camera
// draws into a texture of its own, which the image shows as drawn (no read-back), with
// a plain backdrop so the avatar stands out from the world around it.
//
//   preview->AddComponent<hv::PreviewCameraPicture>()->SetParts(camera, image);
//
// The texture is made when the component starts and freed when it goes. Main thread only.

#include "engine/Render/Camera.h"
#include "engine/Render/RenderTexture.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Image.h"

#include <memory>

namespace hv {

class PreviewCameraPicture : public engine::Behaviour {
 public:
  static constexpr int kPictureSize = 512;

  PreviewCameraPicture() = default;
  // A copy shares the parts but makes its own texture when it starts.
  PreviewCameraPicture(const PreviewCameraPicture& other)
      : engine::Behaviour(other), camera_(other.camera_), picture_(other.picture_) {}
  HV_CLONEABLE(PreviewCameraPicture)

  void SetParts(engine::Camera* camera, engine::RawImage* picture) {
    camera_ = camera;
    picture_ = picture;
  }
  const std::shared_ptr<engine::RenderTexture>& target() const { return target_; }

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Camera> camera_;
  engine::Ref<engine::RawImage> picture_;
  std::shared_ptr<engine::RenderTexture> target_;
};

}  // namespace hv
