#pragma once
// SdlWindow: the desktop window on SDL2, with an OpenGL 3.3 core context for the
// renderer. Its events feed the engine: size (drawable pixels, for high-dpi) into
// Screen, mouse, wheel, keys and typed text into Input (through WindowInput, the left
// button also as finger 0), focus into Application, and closing the window into the
// app's own quit (Application::Quit, never exit()). Input's cursor lock and
// visibility are applied to the window each frame.
//
//   std::string error;
//   auto window = engine::SdlWindow::Open({1280, 720, "hv-client"}, &error);
//   if (!window) { engine::Debug::LogWarning("no window: {}", error); return; }
//   window->Install();                   // DesktopWindow, plus the Input-phase pump
//   ...
//   window->Uninstall();                 // before the frame loop goes
//   // each frame, after drawing on the window's context: window->Swap();
//
// SDL stays inside SdlWindow.cpp. One window per process; main thread only. The
// window's context is current on the main thread from Open on.

#include "engine/App/DesktopWindow.h"
#include "engine/App/WindowInput.h"
#include "engine/Core/FrameLoop.h"

#include <memory>
#include <string>

namespace engine {

class SdlWindow final : public IDesktopWindow, public std::enable_shared_from_this<SdlWindow> {
 public:
  struct Settings {
    int width = 1280;
    int height = 720;
    std::string title = "hv-client";
  };
  // Null with `error` set when there is no display or no GL 3.3 core context.
  static std::shared_ptr<SdlWindow> Open(const Settings& settings, std::string* error);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void ApplyAppWindowStyle() override;
  bool ScreenOrigin(int* x, int* y) const override;

  // Makes it the current frame loop's DesktopWindow and pumps its events at the start
  // of each Input phase (before Input applies them, so they count in that frame).
  // The DesktopWindow holds the window: Uninstall lets go of it (while the loop lives).
  void Install();
  void Uninstall();
  // Reads the pending window events (Install runs this once a frame).
  void PumpEvents();
  void MakeCurrent();
  void Swap();

  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  const std::string& title() const { return title_; }

 private:
  SdlWindow() = default;
  void UpdateSize();
  void ApplyCursor();

  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  std::string title_;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  WindowInput input_;
  FrameLoop* loop_ = nullptr;
  FrameLoop::HandlerId pump_ = 0;
  int appliedLock_ = -1;
  int appliedVisible_ = -1;
};

}  // namespace engine
