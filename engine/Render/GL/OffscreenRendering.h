#pragma once
// OffscreenRendering: puts a GL renderer into the current frame loop in one call, so
// that every frame ends with the scene drawn (headless runs and captures offscreen,
// a window with its own adopted context).
//
//   if (!engine::gl::OffscreenRendering::Install(1280, 720)) { ... stays headless ... }
//   loop.RunFrame();
//   auto png = engine::gl::OffscreenRendering::renderer()->CaptureFrame()->EncodeToPNG();
//   engine::gl::OffscreenRendering::Uninstall();     // or let the loop go
//
// The context and renderer live in a service of the frame loop and go with it.
// Install logs one line: the GL renderer in use, or why there is none (then it
// returns false and the loop stays headless). Main thread only.

#include "engine/Render/GL/GlContext.h"
#include "engine/Render/GL/GlRenderer.h"

#include <memory>

namespace engine::gl {

class OffscreenRendering {
 public:
  // An offscreen context of that size, and its renderer in the frame loop.
  static bool Install(int width, int height);
  // The same with a context made elsewhere (a window's, from GlContext::AdoptCurrent).
  static bool Install(std::unique_ptr<GlContext> context);
  // Removes the renderer from the loop and frees the context; headless again.
  static void Uninstall();
  // The current loop's renderer and context; null when none is installed.
  static GlRenderer* renderer();
  static GlContext* context();
};

}  // namespace engine::gl
