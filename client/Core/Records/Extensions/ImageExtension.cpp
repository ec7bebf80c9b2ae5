#include "Core/Records/Extensions/ImageExtension.h"

#include "engine/App/Application.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>

namespace hv {

void ImageExtension::OnCreate() {
  if (!image) image = GetComponent<engine::Image>();
  if (!image) return;
  const std::string& running = engine::Application::Instance().platform();
  for (const auto& pair : sourceImages) {
    if (std::find(pair.platforms.begin(), pair.platforms.end(), running) != pair.platforms.end()) {
      image->SetSprite(pair.sprite);
      return;
    }
  }
}

}  // namespace hv
