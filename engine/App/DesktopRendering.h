#pragma once
// DesktopRendering: draws the frame loop's frames on the desktop, in a window or
// offscreen: the GL context (the SDL window's, or an EGL one of its own) with the GL
// renderer in the frame loop (gl::OffscreenRendering), the UI pass as the renderer's
// overlay, and the last frame as a PNG for `--capture`. Without it the app stays
// headless and touches no GL at all.
//
//   std::string error;
//   auto rendering = engine::DesktopRendering::Start({.width = 1280, .height = 720, .window = true}, &error);
//   if (!rendering) engine::Debug::LogWarning("running headless: {}", error);
//   loop.Run();
//   if (rendering) rendering->CaptureToFile("last.png", &error);
//
// Drawing is the frame loop's render callback, at the very end of every frame (after
// the deferred destroys); a window is swapped after it. The window's size follows resizes (its drawable pixels); the
// offscreen size is fixed and set on Screen. The browser engine's web views
// (CanvasWebViews) are placed over the window, and a capture carries the shown ones as
// well. Main thread only; destroy it before the frame loop's services shut down.

#include "engine/Reactive/Disposable.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class SdlWindow;
class Texture2D;
class UiPass;
namespace gl {
class GlContext;
}

class DesktopRendering {
 public:
  struct Settings {
    int width = 1280;
    int height = 720;
    bool window = false;  // else offscreen
    std::string title = "hv-client";
  };
  // Null with *error set when no window or GL context can be made.
  static std::unique_ptr<DesktopRendering> Start(const Settings& settings, std::string* error);
  ~DesktopRendering();
  DesktopRendering(const DesktopRendering&) = delete;
  DesktopRendering& operator=(const DesktopRendering&) = delete;

  bool windowed() const { return window_ != nullptr; }
  std::string rendererName() const;
  int width() const;
  int height() const;
  int64_t framesDrawn() const { return frames_; }
  // An offscreen surface takes a new size, as a turned phone's screen does; a window
  // follows its own size instead.
  void ResizeOffscreen(int width, int height);

  // Draws the current state now; `present` swaps a window's buffers.
  void DrawFrame(bool present);
  // Draws the current state once more and returns it (web views composed in); null
  // with *error when it cannot be read back.
  std::shared_ptr<Texture2D> Capture(std::string* error);
  // The same, written as PNG; false with *error when it cannot be written.
  bool CaptureToFile(const std::filesystem::path& file, std::string* error);

 private:
  DesktopRendering();
  std::shared_ptr<SdlWindow> window_;
  gl::GlContext* context_ = nullptr;  // the installed renderer's
  std::unique_ptr<UiPass> ui_;
  Disposable overlay_;
  int64_t frames_ = 0;
};

}  // namespace engine
