#pragma once
// IScreenCapture: the screen as the screenshot service reads it: whether a renderer
// draws the frames at all, and the current frame as a new texture. The desktop binds
// RendererScreenCapture (the GL renderer of the frame loop); tests register a fake.
//
//   auto* capture = hv::ServiceLocator::Get<hv::IScreenCapture>();
//   if (capture->IsAvailable()) auto frame = capture->CaptureScreen();   // the caller owns it
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Render/Texture2D.h"

#include <memory>

namespace hv {

class IScreenCapture : public Service<IScreenCapture> {
 public:
  ~IScreenCapture() override = default;
  // False while nothing is drawn (a headless run).
  virtual bool IsAvailable() const = 0;
  // The screen at its current size, scale 1, rows bottom first; null when it cannot be read.
  virtual std::shared_ptr<engine::Texture2D> CaptureScreen() = 0;
};

// Draws the current state once more without presenting it (a window's back buffer
// is undefined after a swap) and reads it back.
class RendererScreenCapture final : public IScreenCapture {
 public:
  bool IsAvailable() const override;
  std::shared_ptr<engine::Texture2D> CaptureScreen() override;
};

}  // namespace hv
