#pragma once
// Decoding of one KHR_draco_mesh_compression payload into plain arrays (internal to
// engine/Model). Draco's headers stay in GltfDraco.cpp.

#include "engine/Data/Bytes.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine::gltf_detail {

struct DracoAttribute {
  int components = 0;
  std::vector<float> values;  // components per point; normalised integers as 0..1 (or -1..1)
};

struct DracoPrimitive {
  size_t pointCount = 0;
  std::vector<uint32_t> indices;  // three per face, each below pointCount
  std::map<std::string, DracoAttribute> attributes;
};

// attributes: glTF attribute name to the draco attribute's unique id. False with
// error set when the payload does not decode or lacks a named attribute.
bool DecodeDracoPrimitive(ByteView payload, const std::vector<std::pair<std::string, int>>& attributes,
                          DracoPrimitive& out, std::string& error);

}  // namespace engine::gltf_detail
