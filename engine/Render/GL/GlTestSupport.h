#pragma once
// What the GL renderer's tests share (test binaries only): an offscreen context and
// renderer on the test's frame loop, golden-image comparison, and small meshes.
//
//   class MyTest : public engine::gl::testing::GlSceneTest {};
//   TEST_F(MyTest, Draws) {
//     auto* cam = AddCamera({0, 0, -5});
//     ...
//     ExpectGolden(*RenderAndCapture(), "my_scene");
//   }
//
// Goldens are PNGs in engine/Render/GL/golden/. With HV_UPDATE_GOLDENS=1 in the
// environment a golden that is missing or differs is (re)written instead of failing,
// and its name printed (scripts/update-goldens). With HV_GOLDEN_STATS=1 each comparison
// prints its figures and leaves its frame in the temporary folder, matched or not. A
// test whose context cannot be made is skipped with the reason.

#include "engine/Core/Testing.h"
#include "engine/Math/Quaternion.h"
#include "engine/Render/Camera.h"
#include "engine/Render/GL/GlContext.h"
#include "engine/Render/GL/GlRenderer.h"
#include "engine/Render/Material.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace engine::gl::testing {

inline bool UpdatingGoldens() {
  const char* v = std::getenv("HV_UPDATE_GOLDENS");
  return v && *v && std::string(v) != "0";
}

inline std::filesystem::path GoldenPath(const std::string& name) {
  return std::filesystem::path(HV_SOURCE_ROOT) / "engine/Render/GL/golden" / (name + ".png");
}

// Differences are also counted per square tile: a lost caption or button is a small
// share of the whole picture but most of the tiles it stood on.
constexpr int kGoldenTile = 32;

struct ImageDiff {
  int differing = 0;  // pixels with a channel off by more than the tolerance
  int worst = 0;      // largest channel difference
  bool sizeMismatch = false;
  std::vector<int> tileDiffering;  // per tile, rows of tiles from the bottom
  double worstTileFraction = 0;    // the largest share of differing pixels in one tile not skipped
  int worstTileX = 0, worstTileY = 0;  // that tile's top-left pixel, from the top
};

inline int TilesAcross(int width) { return (width + kGoldenTile - 1) / kGoldenTile; }

// `skipTiles` (per tile, as ImageDiff's) leaves tiles out of the worst tile, not of the whole.
inline ImageDiff CompareImages(const Texture2D& a, const Texture2D& b, int tolerance,
                               const std::vector<bool>& skipTiles = {}) {
  ImageDiff d;
  if (a.width() != b.width() || a.height() != b.height()) {
    d.sizeMismatch = true;
    return d;
  }
  const auto pa = a.GetPixels32(), pb = b.GetPixels32();
  const int w = a.width(), h = a.height();
  const int tilesX = TilesAcross(w), tilesY = TilesAcross(h);
  d.tileDiffering.assign(static_cast<size_t>(tilesX) * tilesY, 0);
  for (size_t i = 0; i < pa.size(); ++i) {
    const int diffs[4] = {std::abs(pa[i].r - pb[i].r), std::abs(pa[i].g - pb[i].g), std::abs(pa[i].b - pb[i].b),
                          std::abs(pa[i].a - pb[i].a)};
    int m = 0;
    for (int x : diffs) m = std::max(m, x);
    d.worst = std::max(d.worst, m);
    if (m > tolerance) {
      ++d.differing;
      const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
      ++d.tileDiffering[static_cast<size_t>(y / kGoldenTile) * tilesX + x / kGoldenTile];
    }
  }
  for (int ty = 0; ty < tilesY; ++ty) {
    for (int tx = 0; tx < tilesX; ++tx) {
      const size_t tile = static_cast<size_t>(ty) * tilesX + tx;
      if (tile < skipTiles.size() && skipTiles[tile]) continue;
      const int tw = std::min(kGoldenTile, w - tx * kGoldenTile), th = std::min(kGoldenTile, h - ty * kGoldenTile);
      const double fraction = static_cast<double>(d.tileDiffering[tile]) / (tw * th);
      if (fraction > d.worstTileFraction) {
        d.worstTileFraction = fraction;
        d.worstTileX = tx * kGoldenTile;
        // Rows are stored from the bottom.
        d.worstTileY = h - (ty * kGoldenTile + th);
      }
    }
  }
  return d;
}

// The tiles where two frames of one scene differ, and their neighbours: what moves by
// itself (particles, a world's screens), which no golden can hold tile by tile.
inline std::vector<bool> ChangingTiles(const Texture2D& a, const Texture2D& b, int tolerance) {
  const ImageDiff d = CompareImages(a, b, tolerance);
  if (d.sizeMismatch) return {};
  const int tilesX = TilesAcross(a.width()), tilesY = TilesAcross(a.height());
  std::vector<bool> changing(d.tileDiffering.size(), false);
  for (int ty = 0; ty < tilesY; ++ty) {
    for (int tx = 0; tx < tilesX; ++tx) {
      if (d.tileDiffering[static_cast<size_t>(ty) * tilesX + tx] == 0) continue;
      for (int ny = std::max(0, ty - 1); ny <= std::min(tilesY - 1, ty + 1); ++ny) {
        for (int nx = std::max(0, tx - 1); nx <= std::min(tilesX - 1, tx + 1); ++nx) {
          changing[static_cast<size_t>(ny) * tilesX + nx] = true;
        }
      }
    }
  }
  return changing;
}

// Per channel at most `tolerance` levels off, on all but `maxFraction` of the pixels and
// on all but `maxTileFraction` of any one tile's, leaving out the `changing` tiles (as
// ChangingTiles gives them).
// As ExpectGolden, with the golden at `path` (e.g. the screen gallery's own folder).
inline void ExpectGoldenFile(const Texture2D& actual, const std::filesystem::path& path, int tolerance = 3,
                             double maxFraction = 0.005, double maxTileFraction = 1.0,
                             const std::vector<bool>& changing = {}) {
  const std::string name = path.stem().string();
  std::shared_ptr<Texture2D> golden;
  if (std::filesystem::exists(path)) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    golden = Texture2D::Decode(bytes);
  }
  const int total = actual.width() * actual.height();
  bool matches = false;
  ImageDiff diff;
  if (golden) {
    diff = CompareImages(actual, *golden, tolerance, changing);
    matches = !diff.sizeMismatch && diff.differing <= static_cast<int>(maxFraction * total) &&
              diff.worstTileFraction <= maxTileFraction;
    if (std::getenv("HV_GOLDEN_STATS")) {
      std::printf("golden stats %s/%s: %.4f whole, %.3f worst tile at %d,%d\n", path.parent_path().filename().c_str(), name.c_str(),
                  static_cast<double>(diff.differing) / total, diff.worstTileFraction, diff.worstTileX, diff.worstTileY);
    }
  }
  if (matches && !std::getenv("HV_GOLDEN_STATS")) return;
  const auto png = actual.EncodeToPNG();
  if (matches) {
    std::ofstream(std::filesystem::temp_directory_path() / ("actual_" + name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return;
  }
  if (UpdatingGoldens()) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::printf("golden updated: %s\n", path.c_str());
    return;
  }
  const auto out = std::filesystem::temp_directory_path() / ("actual_" + name + ".png");
  std::ofstream(out, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!golden) {
    ADD_FAILURE() << "no golden " << path << " (run scripts/update-goldens, or scripts/update-screens for the screen gallery); the frame is in " << out;
  } else if (diff.sizeMismatch) {
    ADD_FAILURE() << "golden " << name << " is " << golden->width() << "x" << golden->height() << ", the frame "
                  << actual.width() << "x" << actual.height() << "; the frame is in " << out;
  } else {
    ADD_FAILURE() << "golden " << name << ": " << diff.differing << " of " << total << " pixels differ by more than "
                  << tolerance << " (worst " << diff.worst << "), and " << static_cast<int>(diff.worstTileFraction * 100)
                  << " % of the " << kGoldenTile << "-pixel tile at " << diff.worstTileX << "," << diff.worstTileY
                  << " from the top left; the frame is in " << out;
  }
}

inline void ExpectGolden(const Texture2D& actual, const std::string& name, int tolerance = 3,
                         double maxFraction = 0.005) {
  ExpectGoldenFile(actual, GoldenPath(name), tolerance, maxFraction);
}

// A unit cube (edges 1, centred) with per-face normals and uvs.
inline std::shared_ptr<Mesh> CubeMesh() {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<int> tri;
  const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& f : axes) {
    // Engine triangles wind clockwise seen from their front.
    const Vector3 up = std::abs(f.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const Vector3 side = Vector3::Cross(up, f);
    const int base = static_cast<int>(v.size());
    for (int k = 0; k < 4; ++k) {
      const float su = (k == 1 || k == 2) ? 0.5f : -0.5f, sv = (k >= 2) ? 0.5f : -0.5f;
      v.push_back(f * 0.5f + side * su + up * sv);
      n.push_back(f);
      uv.push_back({su + 0.5f, sv + 0.5f});
    }
    tri.insert(tri.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices(v);
  mesh->SetNormals(n);
  mesh->SetUVs(uv);
  mesh->SetTriangles(tri, 0);
  return mesh;
}

// A quad in the XY plane facing -Z (towards a camera looking along +Z), size 1.
inline std::shared_ptr<Mesh> QuadMesh() {
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
  mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  mesh->SetTriangles({0, 2, 1, 0, 3, 2}, 0);
  return mesh;
}

// A UV sphere of radius 0.5.
inline std::shared_ptr<Mesh> SphereMesh(int rings = 16, int segments = 24) {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<int> tri;
  for (int r = 0; r <= rings; ++r) {
    const float phi = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2 * 3.14159265f * static_cast<float>(s) / static_cast<float>(segments);
      const Vector3 p(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
      v.push_back(p * 0.5f);
      n.push_back(p);
      uv.push_back(
          {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(r) / static_cast<float>(rings)});
    }
  }
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const int a = r * (segments + 1) + s, b = a + segments + 1;
      tri.insert(tri.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices(v);
  mesh->SetNormals(n);
  mesh->SetUVs(uv);
  mesh->SetTriangles(tri, 0);
  return mesh;
}

class GlSceneTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 128;
  static constexpr int kHeight = 96;

  void SetUp() override {
    std::string error;
    context_ = GlContext::CreateOffscreen(kWidth, kHeight, &error);
    if (!context_) GTEST_SKIP() << "no offscreen OpenGL context on this machine: " << error;
    renderer_ = std::make_unique<GlRenderer>(*context_);
    ASSERT_TRUE(renderer_->isReady());
  }
  void TearDown() override {
    renderer_.reset();
    context_.reset();
  }

  std::shared_ptr<Texture2D> RenderAndCapture() {
    renderer_->RenderFrame();
    return renderer_->CaptureFrame();
  }

  Camera* AddCamera(Vector3 position, Vector3 lookAt = {0, 0, 0}, Color background = Color(0.1f, 0.1f, 0.15f, 1)) {
    auto* obj = SceneObject::Create("Camera");
    obj->transform().SetPosition(position);
    obj->transform().SetRotation(Quaternion::LookRotation(lookAt - position));
    auto* cam = obj->AddComponent<Camera>();
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    cam->SetBackgroundColor(background);
    return cam;
  }

  ModelRenderer* AddModel(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                          Vector3 position = {}, Vector3 euler = {}, Vector3 scale = Vector3::One()) {
    auto* obj = SceneObject::Create(name);
    obj->transform().SetPosition(position);
    obj->transform().SetEulerDegrees(euler);
    obj->transform().SetLocalScale(scale);
    auto* r = obj->AddComponent<ModelRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetBaseMaterial(std::move(material));
    return r;
  }

  engine::testing::TestLoop loop_;
  std::unique_ptr<GlContext> context_;
  std::unique_ptr<GlRenderer> renderer_;
};

}  // namespace engine::gl::testing
