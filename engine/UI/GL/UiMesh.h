#pragma once
// UiMesh and UiMeshBuilder: the screen-space canvases of a frame turned into one
// vertex list and a short list of draw commands, ready for the GL UI pass. Kept
// apart from GL so that the order, clipping and batching rules are tested and
// measured without a context.
//
//   engine::GlyphAtlas glyphs;
//   engine::UiMeshBuilder builder(glyphs);
//   engine::UiMesh mesh;
//   builder.Build(engine::UIEvents::Current().canvases(), mesh);
//   for (const auto& cmd : mesh.commands) { /* bind cmd's texture, set its stencil, draw */ }
//
// Order: canvases by sorting layer, then sorting order, then the order they were
// enabled; a nested canvas draws in its parent's place unless it overrides sorting;
// inside a canvas, the hierarchy depth first (later siblings on top). Inactive
// objects and disabled graphics are skipped; CanvasGroup alphas multiply down the
// tree (ignoreParentGroups starts afresh). A Mask writes its graphic's shape (or its
// rectangle) into the stencil, its children are drawn where it wrote, and it takes
// the shape out again after them. Consecutive graphics with the same texture and
// stencil state share one command. World-space canvases (labels over objects) are
// drawn first, under every screen canvas, the farthest first: their corners are taken
// through the canvas's world camera (the main camera when it has none) to the screen,
// with no depth test against the world, and a canvas or graphic that reaches behind the
// camera is left out. Positions are framebuffer pixels, y up. Main thread only.

#include "engine/Math/Rect.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Camera;
class Canvas;
class GlyphAtlas;
class Image;
class Label;
class RawImage;
class SceneObject;
class Sprite;
class RenderTexture;
class Texture2D;
struct Color;

struct UiVertex {
  float x, y;  // framebuffer pixels, y up
  float u, v;  // texture coordinates, v up
  uint8_t r, g, b, a;
  float z = 0;  // window depth (0 near, 1 far) of a world canvas seen by the screen's camera
};

enum class UiStencil : uint8_t {
  Test,  // drawn where the stencil equals stencilRef (0: everywhere, no mask)
  Push,  // a mask's shape: where the stencil equals stencilRef it becomes stencilRef + 1
  Pop,   // the same shape taken out: stencilRef + 1 back to stencilRef
};

struct UiDrawCommand {
  std::shared_ptr<Texture2D> texture;  // null: a glyph page, or plain white when glyphPage < 0
  std::shared_ptr<RenderTexture> renderTexture;  // set: drawn from this instead of texture
  int glyphPage = -1;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  int stencilRef = 0;
  UiStencil stencil = UiStencil::Test;
  bool colorWrite = true;
  // A world canvas of the screen's camera: tested against the scene's depth (not
  // written), so walls in front of it hide it.
  bool depthTest = false;
  // A world canvas seen through a camera that draws to the screen: cut to the camera's
  // viewport (its rect, in fractions of the screen), as the scene it hangs in is.
  bool clipped = false;
  Rect clip;
};

struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiDrawCommand> commands;
  bool usesStencil = false;
  void Clear();
};

class UiMeshBuilder {
 public:
  explicit UiMeshBuilder(GlyphAtlas& glyphs) : glyphs_(glyphs) {}
  // Replaces `mesh` with the drawing of these canvases (in any order; the builder
  // sorts them and skips nested and disabled ones).
  void Build(const std::vector<Canvas*>& canvases, UiMesh& mesh);

 private:
  struct Quad;
  void Visit(const SceneObject& object, const SceneObject& root, float alpha, int maskDepth);
  // Whether a group below `object` ignores the fade above it and shows.
  static bool ShowsThroughFade(const SceneObject& object);
  void EmitGraphic(const SceneObject& object, float alpha, int maskDepth, UiStencil stencil, bool colorWrite);
  void EmitImage(const Image& image, float alpha);
  void EmitRawImage(const RawImage& image, float alpha);
  void EmitLabel(const Label& label, float alpha);
  void EmitSprite(const Sprite* sprite, Rect local, Color color, float alpha);
  // Starts (or continues) the command for this texture and state.
  void Use(const std::shared_ptr<Texture2D>& texture, int glyphPage,
           const std::shared_ptr<RenderTexture>& renderTexture = nullptr);
  void AddQuad(const std::array<Vector2, 4>& positions, Rect uv, std::array<uint8_t, 4> color);
  void AddPolygonFan(const std::vector<Vector2>& positions, const std::vector<Vector2>& uvs, std::array<uint8_t, 4> color);

  // In front of the eye by less than this, a world canvas is not drawn.
  static constexpr float kNearestWorldDepth = 0.01f;

  GlyphAtlas& glyphs_;
  UiMesh* mesh_ = nullptr;
  const Camera* camera_ = nullptr;  // set while a world-space canvas is emitted
  // The graphic being emitted: its corners (world = framebuffer pixels) and rect.
  std::array<Vector2, 4> corners_{};  // bottom left, top left, top right, bottom right
  Rect rect_;
  int stencilRef_ = 0;
  UiStencil stencil_ = UiStencil::Test;
  bool colorWrite_ = true;
  // While a depth-tested world graphic is emitted: its window depth as a plane over the
  // screen (z = a x + b y + c), exact for the flat rectangle a canvas graphic is.
  bool depthTest_ = false;
  float depthA_ = 0, depthB_ = 0, depthC_ = 0;
  Vector2 ToScreen(Vector2 local) const;
  float DepthAt(Vector2 screen) const { return depthTest_ ? depthA_ * screen.x + depthB_ * screen.y + depthC_ : 0.f; }
  // Sets the depth plane of the graphic whose screen corners are corners_; false when
  // the rectangle is seen edge on.
  bool FitDepthPlane(const Camera& camera, const std::array<Vector3, 4>& world);
  bool worldDepthTest_ = false;  // the world canvas being emitted is the screen camera's
  bool clipped_ = false;  // the world canvas being emitted is cut to clip_
  Rect clip_;
};

}  // namespace engine
