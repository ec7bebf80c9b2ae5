#pragma once
// Decoding of one KHR_draco_mesh_compression payload into plain arrays (internal to
// engine/Model). Draco's headers stay in GltfDraco.cpp.
//
// The library allocates from the counts a stream declares, and a few hundred bytes
// can declare millions of faces. So the stream's header and counts are read here
// first and checked against what the primitive's accessors say it decodes to, and
// the attributes it declares are checked before the library allocates their values.

#include "engine/Data/Bytes.h"

#include <cstdint>
#include <map>
#include <optional>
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

// What one payload may decode to. The primitive's accessors must match the decoded
// data, so their counts bound it before anything is decoded.
struct DracoBounds {
  uint64_t points = 0;              // the count of the primitive's vertex accessors
  std::optional<uint64_t> indices;  // the count of its index accessor (triangle lists)
  uint64_t maxElements = 0;         // most points, and most indices, of one primitive
  uint64_t bytes = 0;               // most the library and the result may take while decoding
};

// What a Draco mesh stream declares ahead of its data.
struct DracoStreamCounts {
  int versionMajor = 0, versionMinor = 0;
  bool edgebreaker = false;
  uint64_t faces = 0;
  // Sequential streams: the decoded points. Edgebreaker streams: the vertices of the
  // connectivity, which attribute seams only split into more points.
  uint64_t vertices = 0;
  uint64_t attributeData = 0;  // edgebreaker: the attributes with their own connectivity
  size_t metadataAt = 0, metadataEnd = 0;  // the metadata's bytes, equal without any
};

// Reads the header, skips the metadata and reads the connectivity's counts, decoding
// nothing. False with error set when the stream is not a mesh stream of a known version.
bool ReadDracoCounts(ByteView payload, DracoStreamCounts& out, std::string& error);

// attributes: glTF attribute name to the draco attribute's unique id. False with
// error set when the payload does not decode, lacks a named attribute, or declares or
// decodes to more than bounds allow.
bool DecodeDracoPrimitive(ByteView payload, const std::vector<std::pair<std::string, int>>& attributes,
                          const DracoBounds& bounds, DracoPrimitive& out, std::string& error);

}  // namespace engine::gltf_detail
