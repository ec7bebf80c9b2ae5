/*
 * Installs a context and a GlRenderer as a service of the current frame loop and has the loop's
 * render callback draw with it. Both Install overloads end in the one that takes a context, which
 * clears the previous installation first. The callback holds a bare renderer pointer, so it has to
 * be removed before the renderer goes.
 */
#include "engine/Render/GL/OffscreenRendering.h"

#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"

namespace engine::gl {

namespace {

// The frame loop's rendering backend: destroyed with the loop, the renderer before
// its context.
struct InstalledRendering {
  explicit InstalledRendering(FrameLoop& loop) : loop(loop) {}
  ~InstalledRendering() { Clear(); }
  void Clear() {
    // Without a renderer no callback was set from here, so the loop's callback is left alone.
    if (renderer) loop.SetRenderCallback({});
    renderer.reset();
    context.reset();
  }
  FrameLoop& loop;
  std::unique_ptr<GlContext> context;
  std::unique_ptr<GlRenderer> renderer;
};

}  // namespace

bool OffscreenRendering::Install(int width, int height) {
  std::string error;
  auto context = GlContext::CreateOffscreen(width, height, &error);
  if (!context) {
    Debug::LogWarning("rendering: no offscreen OpenGL context ({}); running headless", error);
    return false;
  }
  return Install(std::move(context));
}

bool OffscreenRendering::Install(std::unique_ptr<GlContext> context) {
  // Returns before Clear, so a null context leaves an existing installation running.
  if (!context) return false;
  auto& loop = FrameLoop::Current();
  auto& installed = loop.Service<InstalledRendering>();
  // From here on the previous renderer is gone, even if the new one fails to start.
  installed.Clear();
  auto renderer = std::make_unique<GlRenderer>(*context);
  // On failure nothing has been stored yet; the local renderer is destroyed before the context
  // parameter it refers to.
  if (!renderer->isReady()) {
    Debug::LogWarning("rendering: the OpenGL renderer could not start on {}; running headless",
                      context->rendererName());
    return false;
  }
  Debug::Log("rendering: OpenGL on {} at {}x{}", context->rendererName(), context->width(), context->height());
  installed.context = std::move(context);
  installed.renderer = std::move(renderer);
  // The local pointer is empty after the move, so the callback captures the stored object's
  // address.
  GlRenderer* r = installed.renderer.get();
  loop.SetRenderCallback([r] { r->RenderFrame(); });
  return true;
}

void OffscreenRendering::Uninstall() {
  if (auto* installed = FrameLoop::Current().FindService<InstalledRendering>()) installed->Clear();
}

GlRenderer* OffscreenRendering::renderer() {
  auto* installed = FrameLoop::Current().FindService<InstalledRendering>();
  return installed ? installed->renderer.get() : nullptr;
}

GlContext* OffscreenRendering::context() {
  auto* installed = FrameLoop::Current().FindService<InstalledRendering>();
  return installed ? installed->context.get() : nullptr;
}

}  // namespace engine::gl
