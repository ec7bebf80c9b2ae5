#pragma once
// What VrmAvatar reads from a file (internal to engine/Model): the parsed extension
// data shared by the avatar and its instances, and the readers in VrmRead.cpp.

#include "engine/Model/VrmAvatar.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct VrmAvatar::Data {
  VrmVersion version = VrmVersion::V1;
  // The glTF node of each humanoid bone, -1 where the avatar lacks it.
  std::array<int, kHumanoidBoneCount> boneNodes = [] {
    std::array<int, kHumanoidBoneCount> a{};
    a.fill(-1);
    return a;
  }();
  std::vector<VrmExpression> expressions;
  VrmLookAt lookAt;
  std::vector<VrmMeshAnnotation> annotations;
  VrmMeta meta;

  const VrmExpression* Find(std::string_view name) const;
  int IndexOf(std::string_view name) const;
};

namespace vrm_detail {

// The JSON chunk of a GLB as text, after checking that it names a VRM extension;
// an error text otherwise (empty on success).
std::string GlbJsonText(ByteView glb, std::string& json);
// The humanoid, expressions, look-at, first person and meta of a loaded model; its
// VRM materials are turned to the toon shader.
std::string ReadVrm(const std::string& json, const GltfModel& model, VrmAvatar::Data& out);
// The same in two steps: the JSON's parse, which touches nothing else (a worker thread
// may run it), and the reading of the parsed document.
std::string ParseVrmJson(const std::string& json, nlohmann::json& doc);
std::string ReadVrm(const nlohmann::json& doc, const GltfModel& model, VrmAvatar::Data& out);

}  // namespace vrm_detail

}  // namespace engine
