#pragma once
// ImageExtension: picks an image's sprite by the platform the app runs on, from
// pairs set on the object. Main thread only.

#include "engine/Scene/Ref.h"
#include "engine/UI/Image.h"
#include "engine/UI/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace hv {

// The sprite to show on any of the listed platforms (platform names as
// Application::platform() gives them).
struct Env_ImagePair {
  std::vector<std::string> platforms;
  std::shared_ptr<engine::Sprite> sprite;
};

class ImageExtension : public engine::Behaviour {
 public:
  ImageExtension() = default;
  ImageExtension(const ImageExtension& other) = default;
  HV_CLONEABLE(ImageExtension)

  std::vector<Env_ImagePair> sourceImages;
  // The image to change; the object's own image when none is set.
  engine::Ref<engine::Image> image;

 protected:
  // The first pair naming the running platform wins; without one the sprite stays.
  void OnCreate() override;
};

}  // namespace hv
