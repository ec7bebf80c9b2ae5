#pragma once
// Test support for glTF import (tests and benchmarks only; it includes draco's
// encoder): a GLB container writer, a one-triangle model, and a grid mesh
// compressed with KHR_draco_mesh_compression.
//
//   auto glb = engine::testing::MakeGlb(json, bin);
//   auto grid = engine::testing::MakeDracoGridGlb(158, 158);   // about 50,000 triangles
//   co_await model.LoadBinaryAsync(grid.glb, "https://cdn.test/grid.glb", {}, {}, ct);
//
// Models are described in glTF's own frame (before the importer negates X).

#include "engine/Data/Bytes.h"
#include "engine/Math/Vector3.h"

#include <draco/compression/encode.h>
#include <draco/mesh/triangle_soup_mesh_builder.h>
#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine::testing {

inline void AppendU32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A GLB: header, the JSON chunk padded with spaces, the binary chunk (when any)
// padded with zeros.
inline Bytes MakeGlb(std::string json, Bytes bin) {
  while (json.size() % 4) json.push_back(' ');
  while (bin.size() % 4) bin.push_back(0);
  Bytes out;
  const uint32_t total = static_cast<uint32_t>(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size()));
  out.insert(out.end(), {'g', 'l', 'T', 'F'});
  AppendU32(out, 2);
  AppendU32(out, total);
  AppendU32(out, static_cast<uint32_t>(json.size()));
  AppendU32(out, 0x4E4F534A);
  out.insert(out.end(), json.begin(), json.end());
  if (!bin.empty()) {
    AppendU32(out, static_cast<uint32_t>(bin.size()));
    AppendU32(out, 0x004E4942);
    out.insert(out.end(), bin.begin(), bin.end());
  }
  return out;
}

template <class T>
void AppendRaw(Bytes& out, const T& value) {
  const auto* p = reinterpret_cast<const uint8_t*>(&value);
  out.insert(out.end(), p, p + sizeof(T));
}

// One triangle (0,0,0), (1,0,0), (0,1,0) with normals +Z, facing +Z in glTF, as a
// GLB whose binary chunk holds positions (36 bytes), normals (36) and indices (6).
inline Bytes MakeTriangleGlb() {
  Bytes bin;
  for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) AppendRaw(bin, v);
  for (int i = 0; i < 3; ++i)
    for (float v : {0.f, 0.f, 1.f}) AppendRaw(bin, v);
  for (uint16_t i : {0, 1, 2}) AppendRaw(bin, i);
  const std::string json = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
    "nodes":[{"name":"Triangle","mesh":0}],
    "meshes":[{"primitives":[{"attributes":{"POSITION":0,"NORMAL":1},"indices":2}]}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},
                 {"bufferView":0,"byteOffset":36,"componentType":5126,"count":3,"type":"VEC3"},
                 {"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}],
    "bufferViews":[{"buffer":0,"byteLength":72},{"buffer":0,"byteOffset":72,"byteLength":6}],
    "buffers":[{"byteLength":78}]})";
  return MakeGlb(json, bin);
}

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
