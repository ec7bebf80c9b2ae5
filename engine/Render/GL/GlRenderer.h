#pragma once
// GlRenderer: draws the loaded scenes with OpenGL into a GlContext's framebuffer.
//
//   auto ctx = engine::gl::GlContext::CreateOffscreen(1280, 720, &error);
//   engine::gl::GlRenderer renderer(*ctx);
//   auto ui = renderer.AddOverlayPass([](engine::gl::GlContext& c) { ... draw the UI ... });
//   renderer.RenderFrame();                       // every enabled camera, then the passes
//   auto frame = renderer.CaptureFrame();         // the frame as a Texture2D
//
// A frame: cameras with a target RenderTexture first (into their textures, by depth),
// then the screen's cameras by depth. A base camera draws its scene and then the
// overlays of its stack in order, into the same target and viewport, each clearing
// depth only. Each camera clears by its flags (skybox, solid colour, depth only,
// nothing) inside its viewport rect, and draws the renderers whose object layer is in
// its culling mask: meshes (sub-mesh i with material i), skinned and morphed meshes,
// lines, trails and particles, in render-queue order (opaque front to back, queues
// above 2500 blended back to front). While DepthOfField is active the screen's picture
// is then blurred by its depth, as seen from Camera::main(), before the overlay passes
// (the interface) draw over it. The screen is the context: the Display's size
// follows the context's.
//
// Materials draw by their shader's name: the world shaders ("Shader Graphs/…": lit,
// unlit, dithered, transparent and emission-changeable variants), "Model/Lit"
// (metallic-roughness), "Model/Unlit", ToonShader, ParticleShader (BuiltinShaders.h).
// A material whose shader is none of these draws magenta, and the name is logged
// once. Textures larger than the context allows (or SetTextureSizeLimit) are scaled
// down, logged once each. Each texture has one GL copy, in the renderer's texture
// cache, which the UI pass shares (UiPass::Create(renderer, …)).
//
// The mesh programs share one separable vertex stage where the driver has separable
// programs; HV_GL_LINKED_PROGRAMS=1 in the environment links each whole instead (the
// fallback), to compare the two.
//
// Failures never reach the frame loop: GL errors are logged once per kind, and an
// exception inside the frame is logged and the frame dropped. Main thread only, on
// the thread that owns the context; the context must outlive the renderer.

#include "engine/Reactive/Disposable.h"
#include "engine/Render/GL/GlContext.h"

#include <functional>
#include <memory>

namespace engine {
class RenderTexture;
class Texture2D;
}

namespace engine::gl {

class GlTextureCache;

class GlRenderer {
 public:
  explicit GlRenderer(GlContext& context);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // False when the renderer's programs could not be made (logged); it then draws nothing.
  bool isReady() const;

  void RenderFrame();

  // Textures wider or taller than this (or than the device allows, whichever is
  // less) are drawn scaled down to fit; 0 leaves only the device's limit. A memory
  // budget for small screens.
  void SetTextureSizeLimit(int pixels);

  // Runs after the cameras of every frame, in registration order, with the screen's
  // framebuffer bound, its full viewport set, depth test, culling, scissor and
  // blending off, and no program, vertex array or texture unit other than 0 chosen.
  // A pass that throws is logged (once per message); the next still runs. Disposing
  // removes the pass, also after the renderer is gone.
  Disposable AddOverlayPass(std::function<void(GlContext&)> pass);

  // The last frame's screen as an RGBA32 texture (rows bottom first, as textures are).
  std::shared_ptr<Texture2D> CaptureFrame();

  struct FrameStats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
    // Draws held back while the scene was covered: each in a state not drawn before,
    // after the frame's one new state.
    int heldBack = 0;
    // CPU time spent building and submitting the frame (the GPU may still be busy).
    double submitMilliseconds = 0;
  };
  const FrameStats& lastFrame() const;

  GlContext& context() const;
  // The GL copies of the textures this renderer draws; overlay passes that draw
  // engine textures take theirs from here.
  const std::shared_ptr<GlTextureCache>& textureCache() const;
  // The GL texture holding what a camera last drew into `target` (0 while it has drawn
  // nothing, or once released), for overlay passes that show render textures. The
  // lookup may outlive the renderer: it answers 0 then.
  std::function<unsigned(const std::shared_ptr<RenderTexture>& target)> RenderTextureLookup() const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace engine::gl
