/*
 * Flattens the materials under an avatar root into records of names, flags and colour texts.
 * Create walks the renderers, MaterialData::Create reads one material, and ToColorText writes its
 * colours through Channel.
 */
#include "Core/Records/Media/VRMUploadMasterData.h"

#include <algorithm>
#include <cmath>

namespace hv {

namespace {

int Channel(float component) {
  // nearbyint rounds half to even in the default rounding mode.
  const float scaled = std::nearbyint(component * 255.f);
  if (!(scaled > 0.f)) return 0;  // NaN too
  // Clamped before the cast, since converting a float beyond int's range is undefined.
  return scaled >= 255.f ? 255 : static_cast<int>(scaled);
}

}  // namespace

std::string VRMUploadMasterData::ToColorText(const engine::Color& color) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "#";
  for (float component : {color.r, color.g, color.b, color.a}) {
    const int v = Channel(component);
    // High digit first: 128 gives '8', then '0'.
    text += kHex[v >> 4];
    text += kHex[v & 0xF];
  }
  return text;
}

VRMUploadMasterData::MaterialData VRMUploadMasterData::MaterialData::Create(const engine::Renderer& renderer,
                                                                            const engine::Material& material) {
  const engine::Color e =
      material.HasProperty("_EmissionColor") ? material.GetColor("_EmissionColor") : engine::Color(0, 0, 0, 0);
  const float m = std::max({e.r, e.g, e.b});
  MaterialData data;
  // log2(0) is minus infinity, so black gets 0; k is then 1 and the division below leaves it
  // unchanged. A brightest channel of 0.5 gives -1, k = 0.5.
  data.emission_intensity = m == 0.f ? 0.f : std::log2(m);
  const float k = std::pow(2.f, data.emission_intensity);
  data.game_object_name = renderer.object().name();
  data.material_name = material.name();
  data.shader_type = material.shader() ? material.shader()->name() : std::string();
  data.surface = static_cast<int32_t>(material.GetFloat("_Surface"));
  data.alpha_clipping = material.IsKeywordEnabled("_ALPHATEST_ON");
  data.color = ToColorText(material.GetColor("_BaseColor"));
  data.emission = material.IsKeywordEnabled("_EMISSION");
  // Alpha is divided too, so multiplying by k restores all four components.
  data.emission_color = ToColorText(engine::Color(e.r / k, e.g / k, e.b / k, e.a / k));
  return data;
}

VRMUploadMasterData VRMUploadMasterData::Create(engine::SceneObject& avatarRoot) {
  VRMUploadMasterData record;
  for (engine::Renderer* renderer : avatarRoot.GetComponentsInChildren<engine::Renderer>()) {
    for (const auto& material : renderer->materials()) {
      // Empty slots are skipped, so a record's index need not match its material slot. A material
      // shared by two renderers is recorded twice.
      if (material) record.material_datas.push_back(MaterialData::Create(*renderer, *material));
    }
  }
  return record;
}

}  // namespace hv
