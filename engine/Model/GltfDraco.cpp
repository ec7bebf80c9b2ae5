#include "engine/Model/GltfDraco.h"

#include <draco/compression/decode.h>
#include <draco/core/decoder_buffer.h>

#include <algorithm>
#include <cstring>

namespace engine::gltf_detail {

bool DecodeDracoPrimitive(ByteView payload, const std::vector<std::pair<std::string, int>>& attributes,
                          DracoPrimitive& out, std::string& error) {
  draco::DecoderBuffer buffer;
  buffer.Init(reinterpret_cast<const char*>(payload.data()), payload.size());
  draco::Decoder decoder;
  auto decoded = decoder.DecodeMeshFromBuffer(&buffer);
  if (!decoded.ok()) {
    error = "the Draco payload does not decode: " + decoded.status().error_msg_string();
    return false;
  }
  const std::unique_ptr<draco::Mesh>& mesh = decoded.value();
  if (!mesh) {
    error = "the Draco payload holds no mesh";
    return false;
  }
  out.pointCount = mesh->num_points();
  out.indices.resize(static_cast<size_t>(mesh->num_faces()) * 3);
  uint32_t* index = out.indices.data();
  uint32_t highest = 0;
  for (draco::FaceIndex f(0); f < mesh->num_faces(); ++f) {
    const draco::Mesh::Face& face = mesh->face(f);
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
    const draco::PointAttribute* attribute = id >= 0 ? mesh->GetAttributeByUniqueId(static_cast<uint32_t>(id)) : nullptr;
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
      for (draco::PointIndex i(0); i < mesh->num_points(); ++i, dst += n) {
        const uint32_t entry = attribute->mapped_index(i).value();
        if (entry >= attribute->size()) {
          error = "the Draco attribute for " + name + " maps a point past its values";
          return false;
        }
        std::memcpy(dst, values + rowBytes * entry, rowBytes);
      }
      continue;
    }
    for (draco::PointIndex i(0); i < mesh->num_points(); ++i, dst += n) {
      if (!attribute->ConvertValue<float>(attribute->mapped_index(i), static_cast<int8_t>(n), dst)) {
        error = "the Draco attribute for " + name + " does not convert to numbers";
        return false;
      }
    }
  }
  return true;
}

}  // namespace engine::gltf_detail
