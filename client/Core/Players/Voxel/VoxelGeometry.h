#pragma once
// VoxelGeometry: the shared pieces of the creative world's voxel drawing: the unit
// cube every voxel is drawn as (edge 1, centred on its origin, so a voxel's position is
// its centre everywhere), the materials voxels wear, and the named physics layers of
// voxel objects.
//
//   auto mesh = hv::VoxelGeometry::UnitCube();                 // one mesh for the process
//   auto look = hv::VoxelGeometry::VertexColorMaterial();      // merged cubes
//   int layer = hv::VoxelGeometry::Layer(hv::VoxelGeometry::kNovim01);
//
// Main thread only, but for AppendCube, HiddenFaces and DrawnFaces (they touch nothing
// shared).

#include "Core/Records/Voxel/VoxelData.h"

#include "engine/Math/Color.h"
#include "engine/Math/Matrix4.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Render/Material.h"
#include "engine/Render/Mesh.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace hv {

class VoxelGeometry {
 public:
  static constexpr std::string_view kNovim01 = "Novim01";
  static constexpr std::string_view kNovim02 = "Novim02";
  static constexpr std::string_view kNovim03 = "Novim03";
  static constexpr std::string_view kOutline = "Outline";

  VoxelGeometry() = delete;

  static const std::shared_ptr<engine::Mesh>& UnitCube();
  // Unlit, taking the mesh's vertex colours (each face shaded by its side); opaque.
  static std::shared_ptr<engine::Material> VertexColorMaterial();
  // A voxel object's own material: unlit, in the blend queue below alpha 1.
  static std::shared_ptr<engine::Material> VoxelMaterial(engine::Color gammaColor);
  // The layer of a name, naming the highest unnamed layer after it when unknown.
  static int Layer(std::string_view name);
  static int NovimMask();

  // Appends the unit cube under `matrix` to the arrays, its vertices in `color` dimmed
  // by their face's side (top 1, sides 0.8 and 0.65, bottom 0.5). Bit i of `hidden`
  // leaves out face i of +x, −x, +y, −y, +z, −z.
  static void AppendCube(const engine::Matrix4& matrix, engine::Color color, std::vector<engine::Vector3>& vertices,
                         std::vector<engine::Vector3>& normals, std::vector<engine::Color>& colors,
                         std::vector<int>& triangles, uint8_t hidden = 0);
  // Per voxel, the faces (as AppendCube's bits) that touch an opaque, unturned voxel of
  // the same size in the next cell of their grid: never seen, so never drawn.
  static std::vector<uint8_t> HiddenFaces(const std::vector<VoxelData>& voxels);
  // The faces the voxels draw merged into one mesh: six each, less the hidden ones.
  static std::size_t DrawnFaces(const std::vector<uint8_t>& hidden);
  static std::size_t DrawnFaces(const std::vector<VoxelData>& voxels) { return DrawnFaces(HiddenFaces(voxels)); }
};

}  // namespace hv
