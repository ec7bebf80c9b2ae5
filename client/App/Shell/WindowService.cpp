/*
 * Passes a window style request on to the implementation, if there is one, and from there to the
 * installed desktop window; where either is missing, the request ends without an effect.
 */
#include "App/Shell/WindowService.h"

#include "engine/App/DesktopWindow.h"
#include "engine/Core/Debug.h"

namespace hv {

void WindowServiceMacImpl::HideFullScreenButton() {
  if (engine::IDesktopWindow* window = engine::DesktopWindow::Current().Window()) window->ApplyAppWindowStyle();
}

void WindowServiceMacImpl::HelloWorld() {
  engine::Debug::Log("WindowService: hello world ({})",
                     engine::DesktopWindow::Current().Window() ? "desktop window" : "no window");
}

WindowService::WindowService() : impl_(std::make_shared<WindowServiceMacImpl>()) {}

void WindowService::HideFullScreenButton() {
  if (impl_) impl_->HideFullScreenButton();
}

}  // namespace hv
