#pragma once
// DesktopWindow: the desktop window the app shows in, when it has one. The headless
// app (tests, `--frames` runs) has none; a windowing layer installs its window here,
// and app code asks for it instead of reaching any native library itself. The cursor's
// lock and visibility stay in Input: a window applies them, the headless app only
// keeps them as state.
//
//   if (engine::IDesktopWindow* window = engine::DesktopWindow::Current().Window()) {
//     window->ApplyAppWindowStyle();
//   }
//   engine::DesktopWindow::Current().Install(myWindow);      // the windowing layer, once
//
// One per frame loop (each test loop starts without a window). Main thread only.

#include "engine/Core/FrameLoop.h"

#include <memory>
#include <utility>

namespace engine {

class IDesktopWindow {
 public:
  virtual ~IDesktopWindow() = default;
  // The app's window style: a plain title bar without the full-screen button.
  virtual void ApplyAppWindowStyle() = 0;
  // Where the window's drawable area starts on the desktop, for views placed over it;
  // false when the windowing layer cannot tell.
  virtual bool ScreenOrigin(int* x, int* y) const {
    *x = 0;
    *y = 0;
    return false;
  }
};

class DesktopWindow {
 public:
  explicit DesktopWindow(FrameLoop&) {}
  static DesktopWindow& Current() { return FrameLoop::Current().Service<DesktopWindow>(); }

  // Null on the headless app.
  IDesktopWindow* Window() const { return window_.get(); }
  // Replaces the window; null removes it.
  void Install(std::shared_ptr<IDesktopWindow> window) { window_ = std::move(window); }

 private:
  std::shared_ptr<IDesktopWindow> window_;
};

}  // namespace engine
