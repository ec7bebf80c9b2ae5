#include "Core/Players/Voxel/VoxelGeometry.h"

#include "engine/Model/GltfModel.h"
#include "engine/Render/Shader.h"
#include "engine/Scene/Layers.h"

#include <array>
#include <string>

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
  return made;
}

}  // namespace

void VoxelGeometry::AppendCube(const engine::Matrix4& matrix, engine::Color color,
                               std::vector<engine::Vector3>& vertices, std::vector<engine::Vector3>& normals,
                               std::vector<engine::Color>& colors, std::vector<int>& triangles) {
  for (const Face& f : kFaces) {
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
