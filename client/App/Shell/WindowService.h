#pragma once
// WindowService: the window style of desktop builds. It forwards to its platform
// implementation, which this desktop build sets to WindowServiceMacImpl; a build
// without one (the phone) does nothing.
//
//   hv::ServiceLocator::Get<hv::WindowService>()->HideFullScreenButton();
//
// WindowServiceMacImpl acts on the engine's desktop window when there is one
// (engine::DesktopWindow) and does nothing on the headless app. Main thread only.

#include "Base/ServiceLocator.h"

#include <memory>

namespace hv {

class IWindowServiceImpl {
 public:
  virtual ~IWindowServiceImpl() = default;
  virtual void HideFullScreenButton() = 0;
};

class WindowServiceMacImpl final : public IWindowServiceImpl {
 public:
  // Applies the app's window style to the desktop window, which hides its full-screen button.
  void HideFullScreenButton() override;
  // Logs a greeting: shows that the window layer is reachable.
  void HelloWorld();
};

class WindowService : public Service<WindowService> {
 public:
  // The desktop build's implementation.
  WindowService();
  // `impl` may be null: a platform without a window style.
  explicit WindowService(std::shared_ptr<IWindowServiceImpl> impl) : impl_(std::move(impl)) {}

  IWindowServiceImpl* Impl() const { return impl_.get(); }
  void HideFullScreenButton();

 private:
  std::shared_ptr<IWindowServiceImpl> impl_;
};

}  // namespace hv
