#pragma once
// VRMUploadMasterData: the export record of an avatar's look (every material of its
// renderers, and its blend-shape clips), written by field name.
//
//   auto record = hv::VRMUploadMasterData::Create(avatarRoot);
//   std::string json = engine::RecordJson::ToJson(record);
//
// Colours are "#RRGGBBAA" in upper-case hex, each channel the component times 255,
// rounded half to even and clamped to 0..255. Main thread only (it reads renderers).

#include "engine/Data/RecordJson.h"
#include "engine/Math/Color.h"
#include "engine/Render/Material.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/SceneObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hv {

struct VRMUploadMasterData {
  struct MaterialData {
    std::string game_object_name;
    std::string material_name;
    std::string shader_type;
    int32_t surface = 0;
    bool alpha_clipping = false;
    std::string color;
    bool emission = false;
    std::string emission_color;
    float emission_intensity = 0.f;

    // The emission colour is split into a colour whose brightest channel is 1 and
    // an exponent of two, so exports of HDR colours stay in 0..255.
    static MaterialData Create(const engine::Renderer& renderer, const engine::Material& material);
  };

  struct BlendShapeClipData {
    struct BlendShapeBindingData {
      std::string relative_path;
      int32_t index = 0;
      float weight = 0.f;
    };
    std::string name;
    std::vector<BlendShapeBindingData> values;
  };

  std::vector<MaterialData> material_datas;
  std::vector<BlendShapeClipData> clip_datas;

  // One MaterialData per material of every renderer under the root, in hierarchy
  // order. `clip_datas` stays empty: the avatar runtime has no blend-shape clips yet.
  static VRMUploadMasterData Create(engine::SceneObject& avatarRoot);

  static std::string ToColorText(const engine::Color& color);
};
HV_RECORD(VRMUploadMasterData::MaterialData, game_object_name, material_name, shader_type, surface, alpha_clipping,
          color, emission, emission_color, emission_intensity)
HV_RECORD(VRMUploadMasterData::BlendShapeClipData::BlendShapeBindingData, relative_path, index, weight)
HV_RECORD(VRMUploadMasterData::BlendShapeClipData, name, values)
HV_RECORD(VRMUploadMasterData, material_datas, clip_datas)

// The name and address of an imported file.
struct FileImportInformation {
  std::string name;
  std::string url;
};
HV_RECORD(FileImportInformation, name, url)

// The title scene lists the default avatars to unlock as two of these ("skin", "item").
struct LoginInfo {
  struct DefaultAvatar {
    std::string id;
  };
};
HV_RECORD(LoginInfo::DefaultAvatar, id)

}  // namespace hv
