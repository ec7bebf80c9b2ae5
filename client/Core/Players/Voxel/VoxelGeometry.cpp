#include "Core/Players/Voxel/VoxelGeometry.h"

#include "engine/Model/GltfModel.h"
#include "engine/Render/Shader.h"
#include "engine/Scene/Layers.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

namespace hv {

namespace {

struct Face {
  engine::Vector3 normal, u, v;
  float shade;  // baked into the vertex colour, so that faces read apart in any light
};

// Six faces, each wound clockwise seen from outside (the engine's front faces).
constexpr std::array<Face, 6> kFaces = {{
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0.8f},
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, 0.8f},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 1.f},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}, 0.5f},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, 0.65f},
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 0.65f},
}};

std::shared_ptr<engine::Material> UnlitMaterial(const char* name) {
  engine::GltfShaders::EnsureRegistered();
  auto made = std::make_shared<engine::Material>(engine::Shader::Find(engine::GltfShaders::kUnlit));
  made->SetName(name);
  made->SetRenderQueue(engine::GltfShaders::kOpaqueQueue);
  // Unset colours read as black: white lets the vertex colours through.
  made->SetColor("_BaseColorFactor", engine::Color(1, 1, 1, 1));
  made->SetColor(engine::Color(1, 1, 1, 1));
  // Closed boxes: their back faces are never seen, and on a software rasteriser
  // filling them cost as much as the front.
  made->SetFloat("_Cull", 2);
  return made;
}

// A voxel's cell in the grid of its own size, counted in half cells so that centres on
// whole and on half steps both have one (within a thousandth of a cell); a voxel off
// that grid has none.
struct Cell {
  std::array<uint32_t, 3> size;
  std::array<int64_t, 3> index;
  bool operator==(const Cell&) const = default;
};
struct CellHash {
  std::size_t operator()(const Cell& c) const {
    uint64_t h = 0;
    for (uint32_t s : c.size) h = h * 0x9E3779B97F4A7C15ull ^ s;
    for (int64_t i : c.index) h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(i);
    return static_cast<std::size_t>(h ^ (h >> 31));
  }
};

std::optional<Cell> CellOf(const VoxelData& v) {
  const engine::Vector3 r = v.rotation;
  if (r.x != 0 || r.y != 0 || r.z != 0 || v.color.a < 1) return std::nullopt;
  Cell cell;
  const float position[3] = {v.position.x, v.position.y, v.position.z};
  const float size[3] = {v.size.x, v.size.y, v.size.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (!(size[axis] > 0) || !std::isfinite(position[axis])) return std::nullopt;
    const double steps = 2.0 * static_cast<double>(position[axis]) / size[axis];
    const double nearest = std::round(steps);
    if (std::fabs(steps - nearest) > 2e-3 || std::fabs(nearest) > 1e12) return std::nullopt;
    cell.size[static_cast<std::size_t>(axis)] = std::bit_cast<uint32_t>(size[axis]);
    cell.index[static_cast<std::size_t>(axis)] = static_cast<int64_t>(nearest);
  }
  return cell;
}

}  // namespace

std::size_t VoxelGeometry::DrawnFaces(const std::vector<uint8_t>& hidden) {
  std::size_t faces = 0;
  for (uint8_t h : hidden) faces += 6 - static_cast<std::size_t>(std::popcount(h));
  return faces;
}

std::vector<uint8_t> VoxelGeometry::HiddenFaces(const std::vector<VoxelData>& voxels) {
  std::vector<std::optional<Cell>> cells(voxels.size());
  std::unordered_set<Cell, CellHash> filled;
  filled.reserve(voxels.size());
  for (std::size_t i = 0; i < voxels.size(); ++i) {
    cells[i] = CellOf(voxels[i]);
    if (cells[i]) filled.insert(*cells[i]);
  }
  std::vector<uint8_t> hidden(voxels.size(), 0);
  for (std::size_t i = 0; i < voxels.size(); ++i) {
    if (!cells[i]) continue;
    for (std::size_t side = 0; side < kFaces.size(); ++side) {
      Cell next = *cells[i];
      next.index[side / 2] += side % 2 == 0 ? 2 : -2;  // kFaces' order: +x −x +y −y +z −z
      if (filled.contains(next)) hidden[i] |= static_cast<uint8_t>(1u << side);
    }
  }
  return hidden;
}

void VoxelGeometry::AppendCube(const engine::Matrix4& matrix, engine::Color color,
                               std::vector<engine::Vector3>& vertices, std::vector<engine::Vector3>& normals,
                               std::vector<engine::Color>& colors, std::vector<int>& triangles, uint8_t hidden) {
  for (std::size_t side = 0; side < kFaces.size(); ++side) {
    if (hidden & (1u << side)) continue;
    const Face& f = kFaces[side];
    const int base = static_cast<int>(vertices.size());
    const engine::Vector3 c = f.normal * 0.5f;
    const engine::Vector3 corners[4] = {c - f.u * 0.5f - f.v * 0.5f, c - f.u * 0.5f + f.v * 0.5f,
                                        c + f.u * 0.5f + f.v * 0.5f, c + f.u * 0.5f - f.v * 0.5f};
    engine::Vector3 n = matrix.MultiplyVector(f.normal);
    const float length = n.magnitude();
    n = length > 0 ? n / length : f.normal;
    const engine::Color shaded(color.r * f.shade, color.g * f.shade, color.b * f.shade, color.a);
    for (const auto& corner : corners) {
      vertices.push_back(matrix.MultiplyPoint3x4(corner));
      normals.push_back(n);
      colors.push_back(shaded);
    }
    for (int i : {0, 1, 2, 0, 2, 3}) triangles.push_back(base + i);
  }
}

const std::shared_ptr<engine::Mesh>& VoxelGeometry::UnitCube() {
  static const std::shared_ptr<engine::Mesh> mesh = [] {
    std::vector<engine::Vector3> vertices, normals;
    std::vector<engine::Color> colors;
    std::vector<int> triangles;
    AppendCube(engine::Matrix4::Identity(), engine::Color(1, 1, 1, 1), vertices, normals, colors, triangles);
    auto m = std::make_shared<engine::Mesh>();
    m->SetName("Voxel");
    m->SetVertices(std::move(vertices));
    m->SetNormals(std::move(normals));
    m->SetTriangles(std::move(triangles), 0);
    m->RecalculateBounds();
    return m;
  }();
  return mesh;
}

// Unlit: a merged cube's faces carry their own shade, and the world's light does not
// darken what a user made.
std::shared_ptr<engine::Material> VoxelGeometry::VertexColorMaterial() { return UnlitMaterial("VoxelCube"); }

std::shared_ptr<engine::Material> VoxelGeometry::VoxelMaterial(engine::Color gammaColor) {
  auto material = UnlitMaterial("Voxel");
  if (gammaColor.a < 1) material->SetRenderQueue(engine::GltfShaders::kBlendQueue);
  material->SetColor(gammaColor);
  return material;
}

int VoxelGeometry::Layer(std::string_view name) {
  const int known = engine::Layers::NameToLayer(name);
  if (known >= 0) return known;
  for (int layer = engine::Layers::kCount - 1; layer > 0; --layer) {
    if (engine::Layers::LayerToName(layer).empty()) {
      engine::Layers::SetName(layer, std::string(name));
      return layer;
    }
  }
  return 0;
}

int VoxelGeometry::NovimMask() {
  return static_cast<int>((1u << Layer(kNovim01)) | (1u << Layer(kNovim02)) | (1u << Layer(kNovim03)));
}

}  // namespace hv
