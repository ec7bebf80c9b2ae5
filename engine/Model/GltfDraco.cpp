#include "engine/Model/GltfDraco.h"

#include <draco/compression/decode.h>
#include <draco/core/decoder_buffer.h>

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
  out.indices.clear();
  out.indices.reserve(static_cast<size_t>(mesh->num_faces()) * 3);
  for (draco::FaceIndex f(0); f < mesh->num_faces(); ++f) {
    const draco::Mesh::Face& face = mesh->face(f);
    for (int k = 0; k < 3; ++k) {
      const uint32_t index = face[k].value();
      if (index >= out.pointCount) {
        error = "a Draco face names a point past the decoded points";
        return false;
      }
      out.indices.push_back(index);
    }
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
