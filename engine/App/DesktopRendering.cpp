#include "engine/App/DesktopRendering.h"

#include "engine/App/SdlWindow.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Render/GL/GlContext.h"
#include "engine/Render/GL/OffscreenRendering.h"
#include "engine/Render/Texture2D.h"
#include "engine/UI/GL/UiPass.h"
#include "engine/UI/Screen.h"
#include "engine/WebView/CanvasWebViews.h"

#include <fstream>

namespace engine {

DesktopRendering::DesktopRendering() = default;

std::unique_ptr<DesktopRendering> DesktopRendering::Start(const Settings& settings, std::string* error) {
  std::unique_ptr<DesktopRendering> r(new DesktopRendering());
  std::unique_ptr<gl::GlContext> context;
  if (settings.window) {
    r->window_ = SdlWindow::Open({settings.width, settings.height, settings.title}, error);
    if (!r->window_) return nullptr;
    context = gl::GlContext::AdoptCurrent(r->window_->drawableWidth(), r->window_->drawableHeight(), error);
  } else {
    context = gl::GlContext::CreateOffscreen(settings.width, settings.height, error);
    if (context) Screen::SetSize(settings.width, settings.height);
  }
  if (!context) return nullptr;
  if (!gl::OffscreenRendering::Install(std::move(context))) {
    if (error) *error = "the OpenGL renderer could not start";
    return nullptr;
  }
  r->context_ = gl::OffscreenRendering::context();
  r->ui_ = UiPass::Create(*gl::OffscreenRendering::renderer(), error);
  if (!r->ui_) {
    gl::OffscreenRendering::Uninstall();
    return nullptr;
  }
  r->overlay_ = gl::OffscreenRendering::renderer()->AddOverlayPass([ui = r->ui_.get()](gl::GlContext& c) { ui->Draw(c); });
  if (r->window_) {
    r->window_->Install();
    // The browser engine's views are windows of their own, placed over this one.
    CanvasWebViews::Current().SetScreenOrigin([window = std::weak_ptr<SdlWindow>(r->window_)](int* x, int* y) {
      auto shown = window.lock();
      return shown && shown->ScreenOrigin(x, y);
    });
  }
  // In place of the renderer's own callback: the same frame, then the window's swap.
  FrameLoop::Current().SetRenderCallback([raw = r.get()] { raw->DrawFrame(true); });
  return r;
}

DesktopRendering::~DesktopRendering() {
  overlay_.Dispose();
  if (context_) {
    context_->MakeCurrent();
    ui_.reset();  // its GL objects go while the context is current
    gl::OffscreenRendering::Uninstall();  // the renderer and context; headless again
  }
  if (window_) window_->Uninstall();
  window_.reset();
}

std::string DesktopRendering::rendererName() const { return context_->rendererName(); }
int DesktopRendering::width() const { return context_->width(); }
int DesktopRendering::height() const { return context_->height(); }

void DesktopRendering::ResizeOffscreen(int width, int height) {
  if (window_) return;
  context_->Resize(width, height);
  Screen::SetSize(width, height);
}

void DesktopRendering::DrawFrame(bool present) {
  if (window_) {
    window_->MakeCurrent();
    context_->Resize(window_->drawableWidth(), window_->drawableHeight());
  }
  gl::OffscreenRendering::renderer()->RenderFrame();
  ++frames_;
  if (present && window_) window_->Swap();
  // An offscreen frame is done when it ends, as a window's is when it is swapped.
  if (present && !window_) context_->Finish();
}

std::shared_ptr<Texture2D> DesktopRendering::Capture(std::string* error) {
  // Drawn again without a swap: a window's back buffer is undefined after one.
  DrawFrame(false);
  auto frame = gl::OffscreenRendering::renderer()->CaptureFrame();
  if (!frame) {
    if (error) *error = "the frame could not be read back";
    return nullptr;
  }
  // Web views draw in windows of their own over this one: their pixels join the frame.
  if (auto* views = FrameLoop::Current().FindService<CanvasWebViews>()) views->ComposeInto(*frame);
  return frame;
}

bool DesktopRendering::CaptureToFile(const std::filesystem::path& file, std::string* error) {
  auto fail = [error](std::string what) {
    if (error) *error = std::move(what);
    return false;
  };
  auto frame = Capture(error);
  if (!frame) return false;
  const auto png = frame->EncodeToPNG();
  if (png.empty()) return fail("the frame could not be encoded as PNG");
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  out.close();
  if (!out) return fail("cannot write " + file.string());
  return true;
}

}  // namespace engine
