#pragma once
// UiPass: draws the frame loop's screen-space canvases over the world, on the
// renderer's GL context, as the renderer's overlay pass (after the cameras).
//
//   std::string error;
//   auto ui = engine::UiPass::Create(renderer, &error);  // the renderer's context is current
//   overlay_ = renderer.AddOverlayPass([&ui = *ui](engine::gl::GlContext& c) { ui.Draw(c); });
//   ...
//   auto bare = engine::UiPass::Create(context, &error);  // or without a renderer
//   bare->Draw(context);
//
// Each Draw builds the canvases into one vertex list (UiMeshBuilder: sorting, masks,
// canvas-group alpha, batching), uploads textures whose pixels changed (Texture2D's
// Apply count), and draws a command per texture and stencil state with one shader.
// Made for a renderer, the pass takes the textures' GL copies from the renderer's
// texture cache, so that a texture the world draws too is uploaded once; made for a
// bare context, it keeps a cache of its own. Every texture is sampled bilinear and
// clamped, whatever the texture's own settings. A raw image's render texture is drawn
// from the renderer's own copy of what its camera drew (cameras draw first); on a bare
// context, or before its camera has drawn, it is left out.
// Masks use the stencil buffer (8 bits: masks nest 255 deep). GL state it changes
// (blend, stencil, depth test, bound program, textures and sampler) is left at GL's defaults.
// Create, draw and destroy with the context current, on its thread.

#include "engine/UI/GL/GlyphAtlas.h"
#include "engine/UI/GL/UiMesh.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

namespace gl {
class GlContext;
class GlRenderer;
class GlTextureCache;
}

class UiPass {
 public:
  struct Stats {
    int drawCalls = 0;
    size_t vertices = 0;
    int textureUploads = 0;  // glyph pages and engine textures uploaded by this draw
    size_t bufferUploadBytes = 0;  // vertex and index bytes sent: none when the mesh is unchanged
    int bufferAllocations = 0;     // buffer storage grown by this draw
  };

  // Null with *error set when the shader cannot be built on this context.
  static std::unique_ptr<UiPass> Create(gl::GlContext& context, std::string* error);
  // On the renderer's context, sharing its texture cache.
  static std::unique_ptr<UiPass> Create(gl::GlRenderer& renderer, std::string* error);
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  // Builds the current frame loop's canvases and draws them into the context's framebuffer.
  void Draw(gl::GlContext& context);
  // Draws a mesh built elsewhere into the bound framebuffer of this size.
  void DrawMesh(const UiMesh& mesh, int width, int height);

  const Stats& lastStats() const { return stats_; }
  GlyphAtlas& glyphs() { return glyphs_; }
  const UiMesh& lastMesh() const { return mesh_; }

 private:
  struct Gl;
  UiPass();
  static std::unique_ptr<UiPass> Create(std::shared_ptr<gl::GlTextureCache> textures, std::string* error);
  // The GL name to draw the command with; 0 for a render texture with nothing drawn.
  unsigned TextureFor(const UiDrawCommand& command);
  // Sends `data` to the buffer bound at `target` unless it holds that already.
  template <class T>
  void Upload(unsigned target, const std::vector<T>& data, std::vector<T>& uploaded, size_t& capacity);

  std::unique_ptr<Gl> gl_;
  std::shared_ptr<gl::GlTextureCache> textures_;
  bool ownsTextures_ = false;  // then this pass also lets the copies of gone textures go
  // The renderer's render textures (RawImage::renderTexture); none on a bare context.
  std::function<unsigned(const std::shared_ptr<RenderTexture>&)> renderTextures_;
  GlyphAtlas glyphs_;
  UiMeshBuilder builder_{glyphs_};
  UiMesh mesh_;
  Stats stats_;
  std::unordered_set<std::string> drawnCanvases_;  // logged once each
};

}  // namespace engine
