#pragma once
// Display: the size in pixels of the surface cameras draw to when they have no
// target texture, one per frame loop (1920 × 1080 until a window or a test sets it),
// and the vertical-sync count asked of it (1: every refresh; 0: off). The frame loop
// paces frames itself, so the count is what the settings read and write.
//
//   engine::Display::Current().SetSize(1080, 2400);
//   float aspect = engine::Display::Current().aspect();
//
// Main thread only.

#include "engine/Core/FrameLoop.h"

namespace engine {

class Display {
 public:
  explicit Display(FrameLoop&) {}
  static Display& Current() { return FrameLoop::Current().Service<Display>(); }
  int width() const { return width_; }
  int height() const { return height_; }
  float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
  void SetSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
  }
  int vSyncCount() const { return vSyncCount_; }
  // Values outside 0..4 are kept to that range.
  void SetVSyncCount(int count) { vSyncCount_ = count < 0 ? 0 : (count > 4 ? 4 : count); }

 private:
  int width_ = 1920;
  int height_ = 1080;
  int vSyncCount_ = 1;
};

}  // namespace engine
