#pragma once
// Test support for glTF import (tests, benchmarks and fuzz seeds): a GLB container
// writer, a one-triangle model and hostile files (deep chains, cycles, sizes the
// bytes do not hold). DracoTestSupport.h adds compressed meshes.
//
//   auto glb = engine::testing::MakeGlb(json, bin);
//   co_await model.LoadBinaryAsync(engine::testing::MakeTriangleGlb(), url, {}, {}, ct);
//
// Models are described in glTF's own frame (before the importer negates X).

#include "engine/Data/Bytes.h"
#include "engine/Math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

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
    "bufferViews":[{"buffer":0,"byteLength":72,"byteStride":12},{"buffer":0,"byteOffset":72,"byteLength":6}],
    "buffers":[{"byteLength":78}]})";
  return MakeGlb(json, bin);
}

/* HOSTILE FILES: small to write, costly to import without limits */

// A chain of `nodes` nodes, each the only child of the one before, in a JSON glTF.
inline std::string ChainGltf(int nodes) {
  std::string json = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[)";
  for (int i = 0; i < nodes; ++i) {
    if (i) json += ',';
    json += i + 1 < nodes ? R"({"children":[)" + std::to_string(i + 1) + "]}" : "{}";
  }
  return json + "]}";
}

// `nodes` nodes in one ring (each the child of the one before, the first of the last):
// no node is a root.
inline std::string CycleGltf(int nodes) {
  std::string json = R"({"asset":{"version":"2.0"},"nodes":[)";
  for (int i = 0; i < nodes; ++i) {
    if (i) json += ',';
    json += R"({"children":[)" + std::to_string((i + 1) % nodes) + "]}";
  }
  return json + "]}";
}

// A mesh whose positions claim `count` elements with no bytes behind them (an accessor
// without a view reads as zeros): a few hundred bytes.
inline std::string HugeAccessorGltf(uint64_t count, const std::string& type = "VEC3") {
  return R"({"asset":{"version":"2.0"},"nodes":[{"mesh":0}],"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],)"
         R"("accessors":[{"componentType":5126,"count":)" +
         std::to_string(count) + R"(,"type":")" + type + R"("}]})";
}

// `buffers` buffers that each claim the whole binary chunk of `binBytes` bytes.
inline Bytes SharedBinGlb(int buffers, size_t binBytes) {
  std::string list;
  for (int i = 0; i < buffers; ++i) list += (i ? "," : "") + std::string(R"({"byteLength":)") + std::to_string(binBytes) + "}";
  return MakeGlb(R"({"asset":{"version":"2.0"},"buffers":[)" + list + "]}", Bytes(binBytes, 0));
}

// The triangle of MakeTriangleGlb with `targets` empty morph targets on its primitive.
inline std::string ManyTargetsGltf(int targets) {
  std::string list;
  for (int i = 0; i < targets; ++i) list += i ? ",{}" : "{}";
  return R"({"asset":{"version":"2.0"},"nodes":[{"mesh":0}],"meshes":[{"primitives":[{"attributes":{"POSITION":0},"targets":[)" +
         list + R"(]}]}],"accessors":[{"componentType":5126,"count":3,"type":"VEC3"}]})";
}

}  // namespace engine::testing
