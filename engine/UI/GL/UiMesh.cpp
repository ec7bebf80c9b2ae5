/*
 * Turns the active canvases into one list of vertices, indices and draw commands. Build orders the
 * canvases, world-space ones first, and Visit walks each tree from parent to child, carrying the
 * group fade and the mask depth. EmitGraphic then projects the object's corners and sets the
 * drawing state that the Emit functions rely on. These call Use to pick a command before AddQuad
 * or AddPolygonFan adds geometry to it, and that order has to be kept. The emission order is the
 * painting order, so later geometry covers earlier.
 */
#include "engine/UI/GL/UiMesh.h"

#include "engine/Math/Color.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/GL/GlyphAtlas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/Layout.h"
#include "engine/UI/Mask.h"
#include "engine/UI/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// The fade multiplies the alpha channel alone. Values are clamped and then rounded, so 0.5 becomes
// 128 and anything above 1 becomes 255.
std::array<uint8_t, 4> ToBytes(Color c, float alpha) {
  auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a * alpha)};
}

// A sprite's part of its texture in 0..1 (the whole texture without a sprite rect).
Rect SpriteUv(const Sprite& sprite, const Texture2D* texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return Rect(0.f, 0.f, 1.f, 1.f);
  const auto w = static_cast<float>(texture->width());
  const auto h = static_cast<float>(texture->height());
  const Rect r = sprite.rect();
  // Falling back to the whole texture also covers sprites whose rectangle was left empty.
  if (r.width <= 0.f || r.height <= 0.f) return Rect(0.f, 0.f, 1.f, 1.f);
  return Rect(r.x / w, r.y / h, r.width / w, r.height / h);
}

// The point where a ray from the centre of the unit square at `angle` leaves it, as
// a fraction of the square (0..1 on each axis).
Vector2 SquareEdge(float angle) {
  const float dx = std::sin(angle);
  const float dy = std::cos(angle);
  const float m = std::max(std::abs(dx), std::abs(dy));
  return {0.5f + 0.5f * dx / m, 0.5f + 0.5f * dy / m};
}

}  // namespace

// Clearing a vector keeps its capacity, so a mesh reused from frame to frame soon stops
// allocating.
void UiMesh::Clear() {
  vertices.clear();
  indices.clear();
  commands.clear();
  usesStencil = false;
}

// The mesh is borrowed for the length of the call: mesh_ points to it while the helpers run and is
// reset at the end.
void UiMeshBuilder::Build(const std::vector<Canvas*>& canvases, UiMesh& mesh) {
  mesh.Clear();
  mesh_ = &mesh;
  struct Entry {
    const Canvas* canvas;
    size_t index;
  };
  std::vector<Entry> order;
  struct WorldEntry {
    const Canvas* canvas;
    const Camera* camera;
    float depth;
    bool onTop;
  };
  std::vector<WorldEntry> world;
  for (size_t i = 0; i < canvases.size(); ++i) {
    const Canvas* c = canvases[i];
    // A canvas that does not sort for itself is skipped, because Visit draws it as part of the
    // canvas above it; listing it here would draw it twice.
    if (!c || !c->IsActiveAndEnabled() || !c->owner() || c->sortingCanvas() != c) continue;
    if (const Canvas* root = const_cast<Canvas*>(c)->rootCanvas(); root->renderMode() == RenderMode::WorldSpace) {
      // Seen through its own camera, else the main one; nothing behind the camera.
      const Camera* camera = root->worldCamera() ? root->worldCamera() : Camera::main();
      if (!camera) continue;
      // One depth, taken at the canvas's position, stands for the whole canvas when sorting.
      const float depth = camera->WorldToScreenPoint(c->transform().position()).z;
      if (depth > kNearestWorldDepth) world.push_back({c, camera, depth, root->drawsOverScene()});
      continue;
    }
    order.push_back({c, i});
  }
  // World labels under the screen's canvases, the farthest first; those drawn over the
  // scene after the others, so that no nearer label covers them either.
  std::stable_sort(world.begin(), world.end(), [](const WorldEntry& a, const WorldEntry& b) {
    // Canvases drawn over the scene go last; within a group the greater depth comes first, so one
    // at depth 10 is painted before one at depth 3.
    return a.onTop != b.onTop ? b.onTop : a.depth > b.depth;
  });
  for (const WorldEntry& e : world) {
    const SceneObject& root = *e.canvas->owner();
    camera_ = e.camera;
    // The screen's depth is the main camera's: a canvas seen through another is drawn
    // over, as is one that asks to be.
    worldDepthTest_ = e.camera == Camera::main() && e.camera->targetTexture() == nullptr && !e.onTop;
    // Nothing outside the camera's viewport (a narrowed main camera leaves the rest of
    // the screen to another).
    clipped_ = e.camera->targetTexture() == nullptr;
    // Clamped to the screen: a camera rectangle from 0.5 to 1.3 across clips to 0.5..1.
    const Rect r = e.camera->rect();
    clip_ = Rect::MinMaxRect(std::clamp(r.xMin(), 0.f, 1.f), std::clamp(r.yMin(), 0.f, 1.f), std::clamp(r.xMax(), 0.f, 1.f),
                             std::clamp(r.yMax(), 0.f, 1.f));
    // The walk starts with the fade of the groups above the canvas but with mask depth 0, so masks
    // above it do not cut it.
    Visit(root, root, root.parent() ? CanvasGroup::EffectOn(root.parent()).alpha : 1.f, 0);
  }
  // Screen canvases must not inherit the last world canvas's state. Without a camera EmitGraphic
  // leaves depthTest_ as it finds it, so that has to be cleared here too.
  camera_ = nullptr;
  worldDepthTest_ = false;
  clipped_ = false;
  depthTest_ = false;
  // The sort is stable, so canvases with equal layer and order keep the sequence of the input
  // list.
  std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
    if (a.canvas->sortingLayer() != b.canvas->sortingLayer()) return a.canvas->sortingLayer() < b.canvas->sortingLayer();
    return a.canvas->sortingOrder() < b.canvas->sortingOrder();
  });
  for (const Entry& e : order) {
    const SceneObject& root = *e.canvas->owner();
    // Groups above a nested canvas that draws in its own place still fade it.
    const float alpha = root.parent() ? CanvasGroup::EffectOn(root.parent()).alpha : 1.f;
    Visit(root, root, alpha, 0);
  }
  mesh_ = nullptr;
}

// Looks through the whole subtree for a visible group that ignores its parents. The active flag of
// each child is enough, since the caller has already found the object itself active and inactive
// children are passed over with everything below them.
bool UiMeshBuilder::ShowsThroughFade(const SceneObject& object) {
  for (const auto& child : object.children()) {
    if (!child->IsActiveSelf()) continue;
    for (const auto& c : child->components()) {
      if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
          group && group->IsActiveAndEnabled() && group->ignoreParentGroups() && group->alpha() > 0.f) {
        return true;
      }
    }
    if (ShowsThroughFade(*child)) return true;
  }
  return false;
}

// The fade is passed by value, so a group affects its own object and what lies below it but not
// its siblings. The components are read before anything is emitted, because a nested canvas, a
// mask or a group changes how the object itself is drawn.
void UiMeshBuilder::Visit(const SceneObject& object, const SceneObject& root, float alpha, int maskDepth) {
  if (!object.IsActiveInHierarchy()) return;
  const Mask* mask = nullptr;
  for (const auto& c : object.components()) {
    if (&object != &root && c->HasTag(Component::Tag::Canvas)) {
      const auto* canvas = static_cast<const Canvas*>(c.get());
      if (canvas->IsActiveAndEnabled() && canvas->sortingCanvas() == canvas) return;  // drawn in its own place
    }
    if (c->HasTag(Component::Tag::Mask)) {
      const auto* m = static_cast<const Mask*>(c.get());
      if (m->IsActiveAndEnabled()) mask = m;
    }
    if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->IsActiveAndEnabled()) {
      // A group at 0.5 under a fade of 0.5 gives 0.25; one that ignores its parents gives 0.5.
      alpha = group->ignoreParentGroups() ? group->alpha() : alpha * group->alpha();
    }
  }
  // Faded out whole: nothing under it shows, unless a group below ignores this one.
  if (alpha <= 0.f && !ShowsThroughFade(object)) return;
  // The mask's shape is drawn twice around its children, once to push and once to pop. With nested
  // masks the outer pushes at depth 0, the inner pushes at 1 and the inner's children test against
  // 2.
  if (mask) {
    mesh_->usesStencil = true;
    EmitGraphic(object, alpha, maskDepth, UiStencil::Push, mask->showMaskGraphic());
    for (const auto& child : object.children()) Visit(*child, root, alpha, maskDepth + 1);
    // Uses the same depth as the push and writes no colour, so the shape does not paint over the
    // children just drawn.
    EmitGraphic(object, alpha, maskDepth, UiStencil::Pop, false);
    return;
  }
  EmitGraphic(object, alpha, maskDepth, UiStencil::Test, true);
  for (const auto& child : object.children()) Visit(*child, root, alpha, maskDepth);
}

// Fills the members that Use, ToScreen and the Emit functions read: corners, local rectangle,
// stencil and depth state. They are valid for this one object and are overwritten by the next.
void UiMeshBuilder::EmitGraphic(const SceneObject& object, float alpha, int maskDepth, UiStencil stencil,
                                bool colorWrite) {
  auto* rt = RectTransform::Of(&object);
  if (!rt) return;
  const Graphic* graphic = nullptr;
  // The first active graphic in component order is drawn; further ones on the same object are
  // ignored.
  for (const auto& c : object.components()) {
    if (c->HasTag(Component::Tag::Graphic) && static_cast<const Graphic*>(c.get())->IsActiveAndEnabled()) {
      graphic = static_cast<const Graphic*>(c.get());
      break;
    }
  }
  // A mask without a graphic clips to its rectangle; nothing else draws without one.
  if (!graphic && stencil == UiStencil::Test) return;
  // Wholly transparent (a hit area, a faded panel): blending it changes no pixel, and a
  // software rasteriser would still blend its every pixel. A mask still writes its shape.
  if (alpha <= 0.f && stencil == UiStencil::Test) return;
  // The corners run bottom left, top left, top right, bottom right, the order AddQuad takes.
  const auto world = rt->GetWorldCorners();
  if (camera_) {
    // A world canvas's corners on the screen; a graphic reaching behind the camera is left out.
    for (size_t i = 0; i < 4; ++i) {
      const Vector3 p = camera_->WorldToScreenPoint(world[i]);
      if (p.z <= kNearestWorldDepth) return;
      corners_[i] = {p.x, p.y};
    }
    // The plane is fitted only when depth is to be tested, and a rectangle seen edge on is drawn
    // without the test.
    depthTest_ = worldDepthTest_ && FitDepthPlane(*camera_, world);
  } else {
    for (size_t i = 0; i < 4; ++i) corners_[i] = {world[i].x, world[i].y};
  }
  rect_ = rt->rect();
  stencilRef_ = maskDepth;
  stencil_ = stencil;
  colorWrite_ = colorWrite;
  if (!graphic) {
    // Even a plain rectangle needs a command first, since AddQuad adds its indices to the last
    // one.
    Use(nullptr, -1);
    AddQuad({corners_[0], corners_[1], corners_[2], corners_[3]}, Rect(0.f, 0.f, 1.f, 1.f), {255, 255, 255, 255});
  } else if (const auto* image = dynamic_cast<const Image*>(graphic)) {
    EmitImage(*image, alpha);
  } else if (const auto* raw = dynamic_cast<const RawImage*>(graphic)) {
    EmitRawImage(*raw, alpha);
  } else if (const auto* label = dynamic_cast<const Label*>(graphic)) {
    // Text clips nothing: a label on a mask clips to its rectangle.
    if (stencil == UiStencil::Test) {
      EmitLabel(*label, alpha);
    } else {
      Use(nullptr, -1);
      AddQuad({corners_[0], corners_[1], corners_[2], corners_[3]}, Rect(0.f, 0.f, 1.f, 1.f), {255, 255, 255, 255});
    }
  }
}

// Expresses depth as A * x + B * y + C over the screen, so that points inside the rectangle get a
// depth from their screen position. This works because the projected depth of a flat surface is
// linear across the screen. The corners must already be projected into corners_.
bool UiMeshBuilder::FitDepthPlane(const Camera& camera, const std::array<Vector3, 4>& world) {
  const Matrix4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  float z[4];
  // Maps the projected depth from -1..1 to 0..1.
  for (size_t i = 0; i < 4; ++i) z[i] = viewProjection.MultiplyPoint(world[i]).z * 0.5f + 0.5f;
  // Through corners 0, 1 and 3 (the rectangle's two edges from its bottom left).
  const Vector2 e1 = corners_[1] - corners_[0], e2 = corners_[3] - corners_[0];
  const float det = e1.x * e2.y - e1.y * e2.x;
  if (std::abs(det) < 1e-6f) return false;  // seen edge on: nothing to test
  const float dz1 = z[1] - z[0], dz2 = z[3] - z[0];
  // Solves the two edge equations. Corners (0, 0), (0, 10) and (10, 0) with depths 0.2, 0.3 and
  // 0.4 give det = -100, A = 0.02, B = 0.01 and C = 0.2.
  depthA_ = (dz1 * e2.y - dz2 * e1.y) / det;
  depthB_ = (e1.x * dz2 - e2.x * dz1) / det;
  depthC_ = z[0] - depthA_ * corners_[0].x - depthB_ * corners_[0].y;
  return true;
}

// Turns a local point into fractions of the rectangle and walks that far along its two edges from
// the bottom left, so rotation and scale come with the corners. With x = -50 and width 100, local
// 25 lies at 0.75. A side of length 0 gives fraction 0 instead of a division by zero.
Vector2 UiMeshBuilder::ToScreen(Vector2 local) const {
  const float fx = rect_.width != 0.f ? (local.x - rect_.x) / rect_.width : 0.f;
  const float fy = rect_.height != 0.f ? (local.y - rect_.y) / rect_.height : 0.f;
  return corners_[0] + (corners_[3] - corners_[0]) * fx + (corners_[1] - corners_[0]) * fy;
}

// Selects the command that the next geometry goes into, extending the last one when its whole
// state matches. Call it after the state members are set and before adding vertices.
void UiMeshBuilder::Use(const std::shared_ptr<Texture2D>& texture, int glyphPage,
                        const std::shared_ptr<RenderTexture>& renderTexture) {
  auto& cmds = mesh_->commands;
  const auto first = static_cast<uint32_t>(mesh_->indices.size());
  if (!cmds.empty()) {
    UiDrawCommand& last = cmds.back();
    // Only ordinary drawing is merged; a stencil push or pop gets a command of its own. The clip
    // rectangle counts only when clipping is on.
    if (last.texture == texture && last.renderTexture == renderTexture && last.glyphPage == glyphPage &&
        last.stencilRef == stencilRef_ &&
        last.stencil == stencil_ && last.colorWrite == colorWrite_ && last.depthTest == depthTest_ &&
        last.clipped == clipped_ && (!clipped_ || last.clip == clip_) && stencil_ == UiStencil::Test) {
      return;
    }
    // A command that was chosen but received no geometry, as with an image filled to 0, is dropped
    // here when the state changes.
    if (last.indexCount == 0) cmds.pop_back();
  }
  UiDrawCommand cmd;
  cmd.texture = texture;
  cmd.renderTexture = renderTexture;
  cmd.glyphPage = glyphPage;
  cmd.firstIndex = first;
  cmd.stencilRef = stencilRef_;
  cmd.stencil = stencil_;
  cmd.colorWrite = colorWrite_;
  cmd.depthTest = depthTest_;
  cmd.clipped = clipped_;
  cmd.clip = clip_;
  cmds.push_back(std::move(cmd));
}

// Expects the corners as bottom left, top left, top right, bottom right and pairs them with the
// matching texture corners, v up.
void UiMeshBuilder::AddQuad(const std::array<Vector2, 4>& p, Rect uv, std::array<uint8_t, 4> c) {
  auto& v = mesh_->vertices;
  const auto base = static_cast<uint32_t>(v.size());
  const float u0 = uv.xMin(), u1 = uv.xMax(), v0 = uv.yMin(), v1 = uv.yMax();
  v.push_back({p[0].x, p[0].y, u0, v0, c[0], c[1], c[2], c[3], DepthAt(p[0])});
  v.push_back({p[1].x, p[1].y, u0, v1, c[0], c[1], c[2], c[3], DepthAt(p[1])});
  v.push_back({p[2].x, p[2].y, u1, v1, c[0], c[1], c[2], c[3], DepthAt(p[2])});
  v.push_back({p[3].x, p[3].y, u1, v0, c[0], c[1], c[2], c[3], DepthAt(p[3])});
  auto& i = mesh_->indices;
  // Two triangles share the diagonal from corner 0 to corner 2; with four vertices already present
  // the indices are 4, 5, 6 and 4, 6, 7.
  i.insert(i.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  mesh_->commands.back().indexCount += 6;
}

// The first point is shared by the triangles, so n points make n - 2 of them: five points give
// three triangles and nine indices. uv needs an entry for each point.
void UiMeshBuilder::AddPolygonFan(const std::vector<Vector2>& p, const std::vector<Vector2>& uv,
                                  std::array<uint8_t, 4> c) {
  if (p.size() < 3) return;
  auto& v = mesh_->vertices;
  const auto base = static_cast<uint32_t>(v.size());
  for (size_t k = 0; k < p.size(); ++k) {
    v.push_back({p[k].x, p[k].y, uv[k].x, uv[k].y, c[0], c[1], c[2], c[3], DepthAt(p[k])});
  }
  auto& i = mesh_->indices;
  for (uint32_t k = 1; k + 1 < p.size(); ++k) i.insert(i.end(), {base, base + k, base + k + 1});
  mesh_->commands.back().indexCount += static_cast<uint32_t>(3 * (p.size() - 2));
}

void UiMeshBuilder::EmitSprite(const Sprite* sprite, Rect r, Color color, float alpha) {
  const std::shared_ptr<Texture2D> none;
  const std::shared_ptr<Texture2D>& texture = sprite ? sprite->texture() : none;
  // A texture that is no longer alive is replaced by none, so the command does not refer to it.
  Use(texture && texture->IsAlive() ? texture : none, -1);
  const Rect uv = sprite ? SpriteUv(*sprite, texture.get()) : Rect(0.f, 0.f, 1.f, 1.f);
  AddQuad({ToScreen({r.xMin(), r.yMin()}), ToScreen({r.xMin(), r.yMax()}), ToScreen({r.xMax(), r.yMax()}),
           ToScreen({r.xMax(), r.yMin()})},
          uv, ToBytes(color, alpha));
}

void UiMeshBuilder::EmitImage(const Image& image, float alpha) {
  const Sprite* sprite = image.activeSprite().get();
  const std::shared_ptr<Texture2D> none;
  const std::shared_ptr<Texture2D>& texture = sprite && sprite->texture() && sprite->texture()->IsAlive() ? sprite->texture() : none;
  const auto color = ToBytes(image.color(), alpha);
  // The test is on the rounded byte, so a tiny alpha that rounds to 0 is skipped too. A mask's
  // push and pop still go on, because they need the shape.
  if (color[3] == 0 && stencil_ == UiStencil::Test) return;  // as a faded graphic
  Rect r = rect_;
  const Rect uv = sprite ? SpriteUv(*sprite, texture.get()) : Rect(0.f, 0.f, 1.f, 1.f);
  // Shrinks the longer side and centres the result: a square sprite in a 200 by 100 rectangle is
  // drawn 100 by 100. The texture part stays whole.
  if (image.preserveAspect() && sprite && sprite->rect().height > 0.f && r.height > 0.f) {
    const float aspect = sprite->rect().width / sprite->rect().height;
    if (r.width / r.height > aspect) {
      const float w = r.height * aspect;
      r = Rect(r.center().x - w / 2.f, r.y, w, r.height);
    } else {
      const float h = r.width / aspect;
      r = Rect(r.x, r.center().y - h / 2.f, r.width, h);
    }
  }
  Use(texture, -1);
  const Vector4 border = sprite ? sprite->border() : Vector4{};
  const bool sliced = image.type() == Image::Type::Sliced && sprite &&
                      (border.x > 0.f || border.y > 0.f || border.z > 0.f || border.w > 0.f);
  if (sliced) {
    // Borders keep their size in canvas units: sprite pixels over the sprite's density.
    const Canvas* canvas = image.canvas();
    const float ppu = sprite->pixelsPerUnit() > 0.f ? sprite->pixelsPerUnit() : 100.f;
    // A border of 20 pixels in a sprite of 200 pixels per unit, on a canvas with reference 100,
    // becomes 10 units wide. The border's x, y, z and w are left, bottom, right and top.
    const float scale = (canvas ? canvas->referencePixelsPerUnit() : 100.f) / ppu;
    float l = border.x * scale, b = border.y * scale, rr = border.z * scale, t = border.w * scale;
    // Borders wider than the rectangle shrink together.
    if (l + rr > r.width && l + rr > 0.f) {
      // Borders of 60 and 60 in a width of 90 are scaled by 0.75 to 45 each, leaving no middle
      // column.
      const float k = r.width / (l + rr);
      l *= k;
      rr *= k;
    }
    if (b + t > r.height && b + t > 0.f) {
      const float k = r.height / (b + t);
      b *= k;
      t *= k;
    }
    const Rect sr = sprite->rect();
    const float tw = texture ? static_cast<float>(texture->width()) : std::max(sr.width, 1.f);
    const float th = texture ? static_cast<float>(texture->height()) : std::max(sr.height, 1.f);
    // Positions use the scaled borders and texture coordinates the original pixel ones, so the
    // corners keep their look while the middle stretches.
    const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
    const float us[4] = {uv.xMin(), (sr.x + border.x) / tw, (sr.xMax() - border.z) / tw, uv.xMax()};
    const float vs[4] = {uv.yMin(), (sr.y + border.y) / th, (sr.yMax() - border.w) / th, uv.yMax()};
    for (int yi = 0; yi < 3; ++yi) {
      for (int xi = 0; xi < 3; ++xi) {
        // Columns and rows without extent, such as a missing border, add no geometry.
        if (xs[xi + 1] - xs[xi] <= 0.f || ys[yi + 1] - ys[yi] <= 0.f) continue;
        AddQuad({ToScreen({xs[xi], ys[yi]}), ToScreen({xs[xi], ys[yi + 1]}), ToScreen({xs[xi + 1], ys[yi + 1]}),
                 ToScreen({xs[xi + 1], ys[yi]})},
                Rect::MinMaxRect(us[xi], vs[yi], us[xi + 1], vs[yi + 1]), color);
      }
    }
    return;
  }
  if (image.type() == Image::Type::Filled) {
    const float amount = image.fillAmount();
    if (amount <= 0.f) return;
    if (image.fillMethod() == Image::FillMethod::Horizontal || image.fillMethod() == Image::FillMethod::Vertical) {
      const bool h = image.fillMethod() == Image::FillMethod::Horizontal;
      // The rectangle and the texture part are cut by the same fraction, from the left or the
      // bottom, so the picture is uncovered rather than squeezed.
      const Rect part = h ? Rect(r.x, r.y, r.width * amount, r.height) : Rect(r.x, r.y, r.width, r.height * amount);
      const Rect partUv = h ? Rect(uv.x, uv.y, uv.width * amount, uv.height) : Rect(uv.x, uv.y, uv.width, uv.height * amount);
      AddQuad({ToScreen(part.min()), ToScreen({part.xMin(), part.yMax()}), ToScreen(part.max()),
               ToScreen({part.xMax(), part.yMin()})},
              partUv, color);
      return;
    }
    // A full radial fill needs no fan and falls through to the plain quad below.
    if (amount < 1.f) {
      // Radial fills sweep clockwise from the top around the centre.
      const float sweep = amount * 2.f * std::numbers::pi_v<float>;
      // About 64 steps to a full turn, and at least two: an amount of 0.25 takes 16 steps over a
      // quarter turn.
      const int steps = std::max(2, static_cast<int>(std::ceil(amount * 64.f)));
      std::vector<Vector2> pos{ToScreen(r.center())};
      std::vector<Vector2> uvs{uv.center()};
      for (int k = 0; k <= steps; ++k) {
        // The position and the texture coordinate use the same edge fraction, which keeps the
        // picture in place while the fill sweeps.
        const Vector2 f = SquareEdge(sweep * static_cast<float>(k) / static_cast<float>(steps));
        pos.push_back(ToScreen({r.x + f.x * r.width, r.y + f.y * r.height}));
        uvs.push_back({uv.x + f.x * uv.width, uv.y + f.y * uv.height});
      }
      AddPolygonFan(pos, uvs, color);
      return;
    }
  }
  AddQuad({ToScreen(r.min()), ToScreen({r.xMin(), r.yMax()}), ToScreen(r.max()), ToScreen({r.xMax(), r.yMin()})}, uv,
          color);
}

void UiMeshBuilder::EmitRawImage(const RawImage& image, float alpha) {
  const std::shared_ptr<Texture2D> none;
  const std::shared_ptr<RenderTexture> noTarget;
  // A live render texture wins; the ordinary texture is considered only without one. With neither,
  // the quad is drawn in plain colour.
  const auto& target = image.renderTexture() && image.renderTexture()->IsAlive() ? image.renderTexture() : noTarget;
  const auto& texture = !target && image.texture() && image.texture()->IsAlive() ? image.texture() : none;
  if (ToBytes(image.color(), alpha)[3] == 0 && stencil_ == UiStencil::Test) return;
  Use(texture, -1, target);
  const Rect r = rect_;
  AddQuad({ToScreen(r.min()), ToScreen({r.xMin(), r.yMax()}), ToScreen(r.max()), ToScreen({r.xMax(), r.yMin()})},
          texture || target ? image.uvRect() : Rect(0.f, 0.f, 1.f, 1.f), ToBytes(image.color(), alpha));
}

// Places the laid-out lines in the rectangle and emits a quad for each visible glyph or inline
// sprite. Positions are worked out in local units and turned into screen points last, so text
// follows the label's rotation and scale.
void UiMeshBuilder::EmitLabel(const Label& label, float alpha) {
  const TextLayout& layout = label.layout();
  if (layout.lines.empty()) return;
  const auto& runs = label.runs();
  const Rect r = rect_;
  // Framebuffer pixels per local unit: glyphs are rasterised at the size they show.
  const float pixelScale = rect_.width > 0.f ? (corners_[3] - corners_[0]).magnitude() / rect_.width
                                             : (corners_[1] - corners_[0]).magnitude() / std::max(rect_.height, 1e-6f);
  if (pixelScale <= 0.f) return;
  const float size = label.fontSizeUsed();
  const Font* regular = label.font().get();
  const Font* bold = label.boldFontUsed();
  // Lines sit where Label's own hit test puts them.
  float top = r.yMax() - (r.height - layout.height) * AlignmentFraction(label.alignment(), 1);
  for (const auto& line : layout.lines) {
    const float bottom = top - line.height;
    // The first line is drawn even when it does not fit, and half a unit of overhang is tolerated.
    if (label.verticalOverflow() == Label::VerticalOverflow::Truncate && bottom < r.yMin() - 0.5f &&
        &line != &layout.lines.front()) {
      break;
    }
    const float x0 = r.xMin() + (r.width - line.width) * AlignmentFraction(label.alignment(), 0);
    const float baseline = top - line.ascent;
    for (const auto& g : line.glyphs) {
      const TextRun& run = runs[static_cast<size_t>(g.run)];
      // A size set on the run wins over a percentage, and a percentage over the label's size: 150
      // percent of 20 is 30.
      const float runSize = run.size > 0.f ? run.size : run.sizePercent > 0.f ? size * run.sizePercent / 100.f : size;
      const Color color = run.hasColor ? run.color : label.color();
      if (g.character == 0) {
        // An inline sprite: the run's size high, on the text's descender line.
        const Font* font = run.bold ? bold : regular;
        if (!label.spriteAtlas()) continue;
        auto sprite = label.spriteAtlas()->GetSprite(run.sprite);
        if (!sprite) continue;
        const float y = baseline + font->Descender(runSize);
        Color tint = label.color();
        EmitSprite(sprite.get(), Rect(x0 + g.x, y, g.advance, runSize), tint, alpha);
        continue;
      }
      // Blank characters are skipped without asking the atlas; the layout has already given the
      // following glyphs their positions.
      if (g.character == U' ' || g.character == U'\t' || g.character == U'\u3000') continue;
      const Font* font = run.bold ? bold : regular;
      // At least one pixel. Size 13 at scale 1.25 is 16.25, rasterised at 16, and k then turns
      // bitmap pixels back into 13 / 16 of a unit.
      const int px = std::max(1, static_cast<int>(std::lround(runSize * pixelScale)));
      const GlyphAtlas::Glyph& glyph = glyphs_.Get(*font, g.character, px);
      if (glyph.page < 0) continue;
      // The bitmap is px pixels high per em; back to local units at the run's size.
      const float k = runSize / static_cast<float>(px);
      const float gx = x0 + g.x + glyph.offset.x * k;
      const float gy = baseline + glyph.offset.y * k;
      const float gw = glyph.size.x * k, gh = glyph.size.y * k;
      // Neighbouring glyphs on the same page go into one command; an inline sprite or another page
      // starts a new one.
      Use(nullptr, glyph.page);
      AddQuad({ToScreen({gx, gy}), ToScreen({gx, gy + gh}), ToScreen({gx + gw, gy + gh}), ToScreen({gx + gw, gy})},
              glyph.uv, ToBytes(color, alpha));
    }
    top = bottom;
  }
}

}  // namespace engine
