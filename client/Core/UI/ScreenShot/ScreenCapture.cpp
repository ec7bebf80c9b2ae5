/*
 * Reaches the screen through the offscreen renderer, looked up anew on each call, so one that
 * appears or goes later is noticed.
 */
#include "Core/UI/ScreenShot/ScreenCapture.h"

#include "engine/Render/GL/OffscreenRendering.h"

namespace hv {

bool RendererScreenCapture::IsAvailable() const { return engine::gl::OffscreenRendering::renderer() != nullptr; }

std::shared_ptr<engine::Texture2D> RendererScreenCapture::CaptureScreen() {
  auto* renderer = engine::gl::OffscreenRendering::renderer();
  if (!renderer) return nullptr;
  renderer->RenderFrame();
  return renderer->CaptureFrame();
}

}  // namespace hv
