#pragma once
// Test support of the screenshot feature: a screen that hands out a fixed picture and
// counts its reads. Register it under IScreenCapture.

#include "Core/UI/ScreenShot/ScreenCapture.h"

#include <functional>
#include <vector>

namespace hv::testing {

class FakeScreenCapture final : public IScreenCapture {
 public:
  FakeScreenCapture(int width, int height) : width_(width), height_(height) {}
  bool IsAvailable() const override { return available; }
  std::shared_ptr<engine::Texture2D> CaptureScreen() override {
    ++reads;
    auto frame = engine::Texture2D::Create(width_, height_);
    // Bottom-left red, top-right blue: a crop that keeps the centre loses both corners.
    std::vector<engine::Color8> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_),
                                       engine::Color8{40, 120, 60, 255});
    pixels.front() = {255, 0, 0, 255};
    pixels.back() = {0, 0, 255, 255};
    frame->SetPixels32(pixels);
    if (onRead) onRead();
    return frame;
  }
  bool available = true;
  int reads = 0;
  std::function<void()> onRead;

 private:
  int width_;
  int height_;
};

}  // namespace hv::testing
