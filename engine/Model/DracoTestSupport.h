#pragma once
// Test support for Draco-compressed glTF (tests and benchmarks only; it includes
// draco's encoder): a grid mesh compressed with KHR_draco_mesh_compression in a GLB.
//
//   auto grid = engine::testing::MakeDracoGridGlb(158, 158);   // about 50,000 triangles
//   co_await model.LoadBinaryAsync(grid.glb, "https://cdn.test/grid.glb", {}, {}, ct);
//   EXPECT_EQ(model.meshes()[0]->vertexCount(), grid.vertexCount);

#include "engine/Model/GltfTestSupport.h"

#include <draco/compression/encode.h>
#include <draco/mesh/triangle_soup_mesh_builder.h>
#include <fmt/format.h>

#include <array>
#include <stdexcept>
#include <string>

namespace engine::testing {

struct DracoGrid {
  Bytes glb;
  int vertexCount = 0;
  int triangleCount = 0;
  Vector3 min, max;  // of the positions, in glTF's frame
  Bytes payload;     // the Draco bytes alone
};

// A (cellsX × cellsZ) grid in the XZ plane with 0.1 spacing, every other row of
// vertices raised to y = 1, positions quantised to quantizationBits.
inline DracoGrid MakeDracoGridGlb(int cellsX, int cellsZ, int quantizationBits = 14) {
  draco::TriangleSoupMeshBuilder builder;
  const int faces = cellsX * cellsZ * 2;
  builder.Start(faces);
  const int pos = builder.AddAttribute(draco::GeometryAttribute::POSITION, 3, draco::DT_FLOAT32);
  auto at = [](int x, int z) {
    return std::array<float, 3>{x * 0.1f, static_cast<float>(z % 2), z * 0.1f};
  };
  int f = 0;
  for (int z = 0; z < cellsZ; ++z) {
    for (int x = 0; x < cellsX; ++x) {
      const auto a = at(x, z), b = at(x + 1, z), c = at(x, z + 1), d = at(x + 1, z + 1);
      builder.SetAttributeValuesForFace(pos, draco::FaceIndex(f++), a.data(), c.data(), b.data());
      builder.SetAttributeValuesForFace(pos, draco::FaceIndex(f++), b.data(), c.data(), d.data());
    }
  }
  std::unique_ptr<draco::Mesh> mesh = builder.Finalize();
  if (!mesh) throw std::runtime_error("draco mesh build failed");
  draco::Encoder encoder;
  encoder.SetAttributeQuantization(draco::GeometryAttribute::POSITION, quantizationBits);
  draco::EncoderBuffer buffer;
  const draco::Status status = encoder.EncodeMeshToBuffer(*mesh, &buffer);
  if (!status.ok()) throw std::runtime_error("draco encode failed: " + status.error_msg_string());
  DracoGrid grid;
  grid.vertexCount = static_cast<int>(mesh->num_points());
  grid.triangleCount = static_cast<int>(mesh->num_faces());
  grid.min = {0, 0, 0};
  grid.max = {cellsX * 0.1f, cellsZ > 0 ? 1.f : 0.f, cellsZ * 0.1f};
  grid.payload.assign(buffer.data(), buffer.data() + buffer.size());
  const int posId = static_cast<int>(mesh->attribute(pos)->unique_id());
  const std::string json = fmt::format(
      R"({{"asset":{{"version":"2.0"}},"extensionsUsed":["KHR_draco_mesh_compression"],
      "extensionsRequired":["KHR_draco_mesh_compression"],"scene":0,"scenes":[{{"nodes":[0]}}],
      "nodes":[{{"name":"Grid","mesh":0}}],
      "meshes":[{{"primitives":[{{"attributes":{{"POSITION":0}},"indices":1,"mode":4,
        "extensions":{{"KHR_draco_mesh_compression":{{"bufferView":0,"attributes":{{"POSITION":{}}}}}}}}}]}}],
      "accessors":[{{"componentType":5126,"count":{},"type":"VEC3","min":[{},{},{}],"max":[{},{},{}]}},
                   {{"componentType":5125,"count":{},"type":"SCALAR"}}],
      "bufferViews":[{{"buffer":0,"byteLength":{}}}],"buffers":[{{"byteLength":{}}}]}})",
      posId, grid.vertexCount, grid.min.x, grid.min.y, grid.min.z, grid.max.x, grid.max.y, grid.max.z,
      grid.triangleCount * 3, grid.payload.size(), (grid.payload.size() + 3) / 4 * 4);
  grid.glb = MakeGlb(json, grid.payload);
  return grid;
}

}  // namespace engine::testing
