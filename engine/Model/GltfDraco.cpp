#include "engine/Model/GltfDraco.h"

#include "engine/Model/AllocationCap.h"

#include <draco/compression/config/compression_shared.h>
#include <draco/compression/mesh/mesh_edgebreaker_decoder.h>
#include <draco/compression/mesh/mesh_sequential_decoder.h>
#include <draco/core/decoder_buffer.h>
#include <draco/core/draco_types.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace engine::gltf_detail {

namespace {

// Little-endian fields that fail at the end of the bytes.
class StreamReader {
 public:
  explicit StreamReader(ByteView bytes) : bytes_(bytes) {}
  size_t offset() const { return at_; }
  size_t left() const { return bytes_.size() - at_; }
  bool Byte(uint8_t& v) {
    if (at_ >= bytes_.size()) return false;
    v = bytes_[at_++];
    return true;
  }
  bool U32(uint64_t& v) {
    if (left() < 4) return false;
    v = uint64_t{bytes_[at_]} | uint64_t{bytes_[at_ + 1]} << 8 | uint64_t{bytes_[at_ + 2]} << 16 |
        uint64_t{bytes_[at_ + 3]} << 24;
    at_ += 4;
    return true;
  }
  // A 32-bit varint: seven bits a byte, low bits first, at most five bytes.
  bool Varint(uint64_t& v) {
    v = 0;
    for (int i = 0; i < 5; ++i) {
      uint8_t b;
      if (!Byte(b)) return false;
      v |= uint64_t{b & 0x7fu} << (7 * i);
      if (!(b & 0x80)) return v <= std::numeric_limits<uint32_t>::max();
    }
    return false;
  }
  // Before version 2.0 counts are plain 32-bit fields.
  bool Count(uint64_t& v, bool varint) { return varint ? Varint(v) : U32(v); }
  bool Skip(uint64_t n) {
    if (n > left()) return false;
    at_ += static_cast<size_t>(n);
    return true;
  }

 private:
  ByteView bytes_;
  size_t at_ = 0;
};

constexpr size_t kHeaderBytes = 11;  // "DRACO", version, geometry type, method, flags
constexpr uint16_t kMetadataFlag = 0x8000;

// One metadata block: [name,] entries, then the count of sub-blocks that follow it.
bool SkipMetadataBlock(StreamReader& r, bool named, uint64_t& pending) {
  uint8_t length;
  if (named && (!r.Byte(length) || !r.Skip(length))) return false;
  uint64_t entries;
  if (!r.Varint(entries)) return false;
  // Each entry takes at least three bytes, so the loop ends with the bytes.
  for (uint64_t i = 0; i < entries; ++i) {
    uint64_t size;
    if (!r.Byte(length) || !r.Skip(length) || !r.Varint(size) || size == 0 || !r.Skip(size)) return false;
  }
  uint64_t subs;
  if (!r.Varint(subs)) return false;
  pending += subs;
  return pending <= r.left();  // each sub-block takes at least three bytes
}

// Attribute metadata, then the geometry's own, each followed by its sub-blocks.
bool SkipMetadata(StreamReader& r) {
  uint64_t attributes;
  if (!r.Varint(attributes)) return false;
  for (uint64_t i = 0; i <= attributes; ++i) {
    uint64_t id;
    if (i < attributes && !r.Varint(id)) return false;
    uint64_t pending = 0;
    if (!SkipMetadataBlock(r, false, pending)) return false;
    for (; pending > 0; --pending) {
      if (!SkipMetadataBlock(r, true, pending)) return false;
    }
  }
  return true;
}

// Rough bytes the library holds while decoding: per face (corner tables both ways,
// traversal symbols, the faces), per face for each attribute with its own
// connectivity (its seams and corner map), per connectivity vertex, and per value
// component beyond the value itself (its quantised copy and prediction).
constexpr uint64_t kWorkPerFace = 96;
constexpr uint64_t kWorkPerFacePerAttributeData = 24;
constexpr uint64_t kWorkPerVertex = 32;
constexpr uint64_t kWorkPerComponent = 8;
// What this file keeps per point and attribute (at most four floats) and per face.
constexpr uint64_t kResultPerPointAttribute = 4 * sizeof(float);
constexpr uint64_t kResultPerFace = 3 * sizeof(uint32_t);

// The library's decoder with one check added: once the connectivity is decoded and
// the attributes declared, and before their values are allocated, the points must be
// the accessors' and the values must fit the bytes left.
template <class Base>
class BoundedDecoder : public Base {
 public:
  BoundedDecoder(const DracoBounds& bounds, uint64_t taken) : bounds_(bounds), taken_(taken) {}
  const std::string& refusal() const { return refusal_; }

 protected:
  bool DecodeAllAttributes() override {
    const draco::PointCloud& cloud = *this->point_cloud();
    const uint64_t points = cloud.num_points();
    if (points != bounds_.points) {
      refusal_ = fmt::format("the Draco mesh decodes to {} points for accessors of {}", points, bounds_.points);
      return false;
    }
    // Each attribute decoder keeps its order of the points.
    uint64_t bytes = taken_ + uint64_t{static_cast<uint32_t>(this->num_attributes_decoders())} * points * sizeof(uint32_t);
    for (int32_t i = 0; i < cloud.num_attributes() && bytes <= bounds_.bytes; ++i) {
      const draco::PointAttribute& a = *cloud.attribute(i);
      const uint64_t size = static_cast<uint64_t>(std::max(draco::DataTypeLength(a.data_type()), 0));
      bytes += points * uint64_t{a.num_components()} * (size + kWorkPerComponent);
    }
    if (bytes > bounds_.bytes) {
      refusal_ = fmt::format("the Draco mesh's {} attributes would take more than the {} bytes left for the model",
                             cloud.num_attributes(), bounds_.bytes);
      return false;
    }
    return Base::DecodeAllAttributes();
  }

 private:
  const DracoBounds& bounds_;
  const uint64_t taken_;
  std::string refusal_;
};

// Decodes into mesh with the decoder the header names; error set on failure.
template <class Base>
bool DecodeBounded(draco::DecoderBuffer& buffer, const DracoBounds& bounds, uint64_t taken, draco::Mesh& mesh,
                   std::string& error) {
  BoundedDecoder<Base> decoder(bounds, taken);
  draco::DecoderOptions options;
  draco::Status status;
  {
    // The checks above bound the counts the stream declares ahead of its data; the
    // cap bounds what the library's tables declare within it.
    AllocationCap cap(bounds.bytes);
    try {
      status = decoder.Decode(options, &buffer, &mesh);
    } catch (const std::bad_alloc&) {
      if (!cap.Exceeded()) throw;
      error = fmt::format("the Draco payload would take more than the {} bytes left for the model to decode",
                          bounds.bytes);
      return false;
    }
  }
  if (status.ok()) return true;
  error = !decoder.refusal().empty() ? decoder.refusal()
                                     : "the Draco payload does not decode: " + status.error_msg_string();
  return false;
}

}  // namespace

bool ReadDracoCounts(ByteView payload, DracoStreamCounts& out, std::string& error) {
  out = DracoStreamCounts();
  StreamReader r(payload);
  uint8_t type = 0, method = 0, flagsLow = 0, flagsHigh = 0, major = 0, minor = 0;
  if (payload.size() < kHeaderBytes || std::memcmp(payload.data(), "DRACO", 5) != 0) {
    error = "the Draco payload is not a Draco stream";
    return false;
  }
  r.Skip(5);
  r.Byte(major);
  r.Byte(minor);
  r.Byte(type);
  r.Byte(method);
  r.Byte(flagsLow);
  r.Byte(flagsHigh);
  out.versionMajor = major;
  out.versionMinor = minor;
  const uint16_t version = DRACO_BITSTREAM_VERSION(major, minor);
  if (major < 1 || version > draco::kDracoMeshBitstreamVersion) {
    error = fmt::format("Draco bitstream version {}.{} is not supported", major, minor);
    return false;
  }
  if (type != draco::TRIANGULAR_MESH) {
    error = "the Draco payload is not a mesh";
    return false;
  }
  if (method != draco::MESH_SEQUENTIAL_ENCODING && method != draco::MESH_EDGEBREAKER_ENCODING) {
    error = fmt::format("the Draco payload's encoding {} is not known", method);
    return false;
  }
  out.edgebreaker = method == draco::MESH_EDGEBREAKER_ENCODING;
  out.metadataAt = out.metadataEnd = r.offset();
  const uint16_t flags = static_cast<uint16_t>(flagsLow | flagsHigh << 8);
  if (version >= DRACO_BITSTREAM_VERSION(1, 3) && (flags & kMetadataFlag)) {
    if (!SkipMetadata(r)) {
      error = "the Draco payload's metadata runs past its end";
      return false;
    }
    out.metadataEnd = r.offset();
  }
  const bool varint = version >= DRACO_BITSTREAM_VERSION(2, 0);
  bool read = true;
  if (!out.edgebreaker) {
    const bool v22 = version >= DRACO_BITSTREAM_VERSION(2, 2);
    read = r.Count(out.faces, v22) && r.Count(out.vertices, v22);
  } else {
    uint8_t traversal, attributeData = 0;
    uint64_t added = 0;
    read = r.Byte(traversal) && (version >= DRACO_BITSTREAM_VERSION(2, 2) || r.Count(added, varint)) &&
           r.Count(out.vertices, varint) && r.Count(out.faces, varint) && r.Byte(attributeData);
    out.attributeData = attributeData;
  }
  if (!read) {
    error = "the Draco payload ends within its header";
    return false;
  }
  return true;
}

bool DecodeDracoPrimitive(ByteView payload, const std::vector<std::pair<std::string, int>>& attributes,
                          const DracoBounds& bounds, DracoPrimitive& out, std::string& error) {
  DracoStreamCounts counts;
  if (!ReadDracoCounts(payload, counts, error)) return false;
  // The counts the stream declares, against what the accessors say it decodes to.
  if (counts.faces > bounds.maxElements / 3) {
    error = fmt::format("the Draco mesh declares {} faces (at most {})", counts.faces, bounds.maxElements / 3);
    return false;
  }
  if (bounds.indices && counts.faces * 3 != *bounds.indices) {
    error = fmt::format("the Draco mesh declares {} faces for an index accessor of {}", counts.faces, *bounds.indices);
    return false;
  }
  // Sequential streams declare their points; edgebreaker streams at most that many
  // connectivity vertices.
  if (counts.edgebreaker ? counts.vertices > bounds.points : counts.vertices != bounds.points) {
    error = fmt::format("the Draco mesh declares {} {} for accessors of {}", counts.vertices,
                        counts.edgebreaker ? "vertices" : "points", bounds.points);
    return false;
  }
  const uint64_t taken = counts.faces * (kWorkPerFace + kResultPerFace + counts.attributeData * kWorkPerFacePerAttributeData) +
                         counts.vertices * kWorkPerVertex + bounds.points * attributes.size() * kResultPerPointAttribute;
  if (taken > bounds.bytes) {
    error = fmt::format("the Draco mesh of {} faces would take more than the {} bytes left for the model", counts.faces,
                        bounds.bytes);
    return false;
  }

  // The library would decode metadata again, and nothing here reads it: it gets the
  // stream without.
  std::vector<uint8_t> stripped;
  ByteView stream = payload;
  if (counts.metadataEnd > counts.metadataAt) {
    stripped.assign(payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(counts.metadataAt));
    stripped[kHeaderBytes - 1] &= static_cast<uint8_t>(~(kMetadataFlag >> 8));
    stripped.insert(stripped.end(), payload.begin() + static_cast<std::ptrdiff_t>(counts.metadataEnd), payload.end());
    stream = stripped;
  }
  draco::DecoderBuffer buffer;
  buffer.Init(reinterpret_cast<const char*>(stream.data()), stream.size());
  draco::Mesh mesh;
  const bool decoded = counts.edgebreaker
                           ? DecodeBounded<draco::MeshEdgebreakerDecoder>(buffer, bounds, taken, mesh, error)
                           : DecodeBounded<draco::MeshSequentialDecoder>(buffer, bounds, taken, mesh, error);
  if (!decoded) return false;
  out.pointCount = mesh.num_points();
  if (out.pointCount != bounds.points || (bounds.indices && uint64_t{mesh.num_faces()} * 3 != *bounds.indices)) {
    error = fmt::format("the Draco mesh decodes to {} points and {} faces, not what its accessors declare", out.pointCount,
                        mesh.num_faces());
    return false;
  }
  out.indices.resize(static_cast<size_t>(mesh.num_faces()) * 3);
  uint32_t* index = out.indices.data();
  uint32_t highest = 0;
  for (draco::FaceIndex f(0); f < mesh.num_faces(); ++f) {
    const draco::Mesh::Face& face = mesh.face(f);
    for (int k = 0; k < 3; ++k) {
      *index = face[k].value();
      highest = std::max(highest, *index++);
    }
  }
  if (!out.indices.empty() && highest >= out.pointCount) {
    error = "a Draco face names a point past the decoded points";
    return false;
  }
  out.attributes.clear();
  for (const auto& [name, id] : attributes) {
    const draco::PointAttribute* attribute = id >= 0 ? mesh.GetAttributeByUniqueId(static_cast<uint32_t>(id)) : nullptr;
    if (!attribute) {
      error = "the Draco payload has no attribute " + std::to_string(id) + " for " + name;
      return false;
    }
    const int n = attribute->num_components();
    if (n < 1 || n > 4) {
      error = "the Draco attribute for " + name + " has " + std::to_string(n) + " components";
      return false;
    }
    DracoAttribute& a = out.attributes[name];
    a.components = n;
    a.values.resize(out.pointCount * static_cast<size_t>(n));
    float* dst = a.values.data();
    // Decoded positions and normals are plain floats: copy them straight when each
    // point has its own value and the buffer holds them all.
    const size_t rowBytes = sizeof(float) * static_cast<size_t>(n);
    const draco::DataBuffer* data = attribute->buffer();
    if (attribute->data_type() == draco::DT_FLOAT32 && attribute->is_mapping_identity() &&
        attribute->byte_stride() == static_cast<int64_t>(rowBytes) && data &&
        attribute->byte_offset() + rowBytes * out.pointCount <= data->data_size()) {
      if (out.pointCount) std::memcpy(dst, data->data() + attribute->byte_offset(), rowBytes * out.pointCount);
      continue;
    }
    if (attribute->data_type() == draco::DT_FLOAT32 && attribute->byte_stride() == static_cast<int64_t>(rowBytes) &&
        data && attribute->byte_offset() + rowBytes * attribute->size() <= data->data_size()) {
      const uint8_t* values = data->data() + attribute->byte_offset();
      for (draco::PointIndex i(0); i < mesh.num_points(); ++i, dst += n) {
        const uint32_t entry = attribute->mapped_index(i).value();
        if (entry >= attribute->size()) {
          error = "the Draco attribute for " + name + " maps a point past its values";
          return false;
        }
        std::memcpy(dst, values + rowBytes * entry, rowBytes);
      }
      continue;
    }
    for (draco::PointIndex i(0); i < mesh.num_points(); ++i, dst += n) {
      if (!attribute->ConvertValue<float>(attribute->mapped_index(i), static_cast<int8_t>(n), dst)) {
        error = "the Draco attribute for " + name + " does not convert to numbers";
        return false;
      }
    }
  }
  return true;
}

}  // namespace engine::gltf_detail
