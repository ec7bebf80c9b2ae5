#pragma once
// Screen: the size, density, safe area and orientation of the display the UI is
// laid out on. On the desktop these are whatever the window (or a test) sets.
//
//   engine::Screen::SetSize(1080, 2340);
//   float s = 0.75f * std::min(engine::Screen::width(), engine::Screen::height());
//   engine::Rect safe = engine::Screen::safeArea();        // pixels, origin bottom left
//   bool landscape = engine::Screen::orientation() == engine::ScreenOrientation::LandscapeLeft;
//
// The state belongs to the current frame loop (each test loop starts with a fresh
// 1080 by 1920 portrait screen). Root canvases refit at the next frame after a
// change. Main thread only.

#include "engine/Math/Rect.h"

#include <cstdint>

namespace engine {

class FrameLoop;

enum class ScreenOrientation : int {
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5,
};

// Sleep timeout values with a meaning of their own (else seconds).
struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

// The per-loop state behind Screen.
class ScreenState {
 public:
  explicit ScreenState(FrameLoop&) {}
  int width = 1080;
  int height = 1920;
  float dpi = 440.f;
  bool safeAreaSet = false;  // else the safe area is the whole screen
  Rect safeArea;
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  int sleepTimeout = SleepTimeout::SystemSetting;
  uint64_t version = 1;  // bumped by every change of size or safe area
};

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static Rect safeArea();
  static ScreenOrientation orientation();
  static int sleepTimeout();
  static uint64_t Version();

  // Sizes below 1 pixel are an argument error.
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);
  // Pixels; ResetSafeArea makes it follow the whole screen again.
  static void SetSafeArea(Rect area);
  static void ResetSafeArea();
  static void SetOrientation(ScreenOrientation orientation);
  static void SetSleepTimeout(int value);

 private:
  static ScreenState& State();
};

}  // namespace engine
