#include "engine/App/DesktopRendering.h"

#include "engine/App/SdlWindow.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Render/GL/GlContext.h"
#include "engine/Render/Texture2D.h"
#include "engine/UI/GL/UiPass.h"
#include "engine/UI/Screen.h"

#include <epoxy/gl.h>

#include <fstream>

namespace engine {

namespace {
// After the deferred destroys (order 100) and anything else of the frame's end.
constexpr int kDrawOrder = 10000;
}  // namespace

DesktopRendering::DesktopRendering() = default;

std::unique_ptr<DesktopRendering> DesktopRendering::Start(const Settings& settings, std::string* error) {
  std::unique_ptr<DesktopRendering> r(new DesktopRendering());
  if (settings.window) {
    r->window_ = SdlWindow::Open({settings.width, settings.height, settings.title}, error);
    if (!r->window_) return nullptr;
    r->context_ = gl::GlContext::AdoptCurrent(r->window_->drawableWidth(), r->window_->drawableHeight(), error);
  } else {
    r->context_ = gl::GlContext::CreateOffscreen(settings.width, settings.height, error);
    if (r->context_) Screen::SetSize(settings.width, settings.height);
  }
  if (!r->context_) return nullptr;
  r->ui_ = UiPass::Create(*r->context_, error);
  if (!r->ui_) return nullptr;
  if (r->window_) r->window_->Install();
  r->handler_ = FrameLoop::Current().AddHandler(Phase::EndOfFrame, [raw = r.get()] { raw->DrawFrame(true); }, kDrawOrder);
  return r;
}

DesktopRendering::~DesktopRendering() {
  if (handler_) FrameLoop::Current().RemoveHandler(handler_);
  if (context_) context_->MakeCurrent();
  ui_.reset();  // its GL objects go while the context is current
  context_.reset();
  if (window_) window_->Uninstall();
  window_.reset();
}

std::string DesktopRendering::rendererName() const { return context_->rendererName(); }
int DesktopRendering::width() const { return context_->width(); }
int DesktopRendering::height() const { return context_->height(); }

void DesktopRendering::DrawFrame(bool present) {
  if (window_) {
    window_->MakeCurrent();
    context_->Resize(window_->drawableWidth(), window_->drawableHeight());
  }
  context_->MakeCurrent();
  glBindFramebuffer(GL_FRAMEBUFFER, context_->framebuffer());
  glViewport(0, 0, context_->width(), context_->height());
  glClearColor(0.f, 0.f, 0.f, 1.f);
  glClearStencil(0);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  ui_->Draw(*context_);
  ++frames_;
  if (present && window_) window_->Swap();
}

bool DesktopRendering::CaptureToFile(const std::filesystem::path& file, std::string* error) {
  auto fail = [error](std::string what) {
    if (error) *error = std::move(what);
    return false;
  };
  DrawFrame(false);
  const int w = context_->width(), h = context_->height();
  const auto topFirst = context_->ReadPixels(0, 0, w, h);
  if (topFirst.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return fail("the frame could not be read back");
  auto texture = Texture2D::Create(w, h);
  std::vector<uint8_t> bottomFirst(topFirst.size());
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    std::copy_n(topFirst.data() + static_cast<size_t>(h - 1 - y) * row, row, bottomFirst.data() + static_cast<size_t>(y) * row);
  }
  texture->LoadRawTextureData(bottomFirst);
  const auto png = texture->EncodeToPNG();
  if (png.empty()) return fail("the frame could not be encoded as PNG");
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  out.close();
  if (!out) return fail("cannot write " + file.string());
  return true;
}

}  // namespace engine
