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
#include <draco/metadata/geometry_metadata.h>
#include <fmt/format.h>

#include <array>
#include <memory>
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

struct DracoGridOptions {
  int quantizationBits = 14;
  bool sequential = false;  // the sequential encoding instead of edgebreaker
  bool metadata = false;    // with geometry and attribute metadata
};

// A GLB of one primitive whose POSITION (and indices, when indexCount >= 0) come from
// a Draco payload, with the accessor counts given: the payload need not match them.
inline Bytes MakeDracoGlb(const Bytes& payload, int positionId, uint64_t vertexCount, int64_t indexCount,
                          Vector3 min = {}, Vector3 max = {}) {
  const std::string indices = indexCount >= 0 ? R"(,"indices":1)" : "";
  const std::string indexAccessor =
      indexCount >= 0 ? fmt::format(R"(,{{"componentType":5125,"count":{},"type":"SCALAR"}})", indexCount) : "";
  const std::string json = fmt::format(
      R"({{"asset":{{"version":"2.0"}},"extensionsUsed":["KHR_draco_mesh_compression"],
      "extensionsRequired":["KHR_draco_mesh_compression"],"scene":0,"scenes":[{{"nodes":[0]}}],
      "nodes":[{{"name":"Grid","mesh":0}}],
      "meshes":[{{"primitives":[{{"attributes":{{"POSITION":0}}{},"mode":4,
        "extensions":{{"KHR_draco_mesh_compression":{{"bufferView":0,"attributes":{{"POSITION":{}}}}}}}}}]}}],
      "accessors":[{{"componentType":5126,"count":{},"type":"VEC3","min":[{},{},{}],"max":[{},{},{}]}}{}],
      "bufferViews":[{{"buffer":0,"byteLength":{}}}],"buffers":[{{"byteLength":{}}}]}})",
      indices, positionId, vertexCount, min.x, min.y, min.z, max.x, max.y, max.z, indexAccessor, payload.size(),
      (payload.size() + 3) / 4 * 4);
  return MakeGlb(json, payload);
}

// A (cellsX × cellsZ) grid in the XZ plane with 0.1 spacing, every other row of
// vertices raised to y = 1, positions quantised to options.quantizationBits.
inline DracoGrid MakeDracoGridGlb(int cellsX, int cellsZ, DracoGridOptions options = {}) {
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
  if (options.metadata) {
    auto metadata = std::make_unique<draco::GeometryMetadata>();
    metadata->AddEntryString("name", "grid");
    auto sub = std::make_unique<draco::Metadata>();
    sub->AddEntryInt("cells", cellsX * cellsZ);
    metadata->AddSubMetadata("size", std::move(sub));
    auto positions = std::make_unique<draco::AttributeMetadata>();
    positions->AddEntryString("name", "positions");
    mesh->AddMetadata(std::move(metadata));
    mesh->AddAttributeMetadata(pos, std::move(positions));
  }
  draco::Encoder encoder;
  encoder.SetAttributeQuantization(draco::GeometryAttribute::POSITION, options.quantizationBits);
  if (options.sequential) encoder.SetEncodingMethod(draco::MESH_SEQUENTIAL_ENCODING);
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
  grid.glb = MakeDracoGlb(grid.payload, posId, static_cast<uint64_t>(grid.vertexCount), grid.triangleCount * 3, grid.min,
                          grid.max);
  return grid;
}

}  // namespace engine::testing
