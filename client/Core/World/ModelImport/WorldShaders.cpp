#include "Core/World/ModelImport/WorldShaders.h"

#include "Core/Records/Media/Dither.h"

#include "engine/Render/Shader.h"
#include "engine/Scene/Layers.h"

#include <string>
#include <vector>

namespace hv {

namespace {

using engine::ShaderProperty;
using engine::ShaderPropertyType;

constexpr int kTransparentQueue = 3000;

// The colour and texture a world material draws with, under both the glTF names the
// model importer gives and the pipeline's names that MaterialExtensions reads.
std::vector<ShaderProperty> BaseProperties() {
  return {
      {"baseColorFactor", ShaderPropertyType::Color, {1, 1, 1, 1}},
      {"baseColorTexture", ShaderPropertyType::Texture, {}},
      {"_BaseColor", ShaderPropertyType::Color, {1, 1, 1, 1}},
      {"_BaseMap", ShaderPropertyType::Texture, {}},
      {"alphaCutoff", ShaderPropertyType::Range, {0.5f, 0, 0, 0}},
  };
}

std::vector<ShaderProperty> LitProperties(bool emissionChangeable) {
  auto properties = BaseProperties();
  properties.push_back({"metallicFactor", ShaderPropertyType::Range, {}});
  properties.push_back({"roughnessFactor", ShaderPropertyType::Range, {1, 0, 0, 0}});
  properties.push_back({"glossinessFactor", ShaderPropertyType::Range, {}});
  properties.push_back({"normalTexture", ShaderPropertyType::Texture, {}});
  properties.push_back({"occlusionTexture", ShaderPropertyType::Texture, {}});
  properties.push_back({"emissiveFactor", ShaderPropertyType::Color, {0, 0, 0, 1}});
  properties.push_back({"emissiveTexture", ShaderPropertyType::Texture, {}});
  if (emissionChangeable) properties.push_back({"_EmissiveIntensity", ShaderPropertyType::Float, {1, 0, 0, 0}});
  return properties;
}

// A lit shader that draws the colour factors only: no texture slots.
std::vector<ShaderProperty> UntexturedLitProperties() {
  auto properties = LitProperties(false);
  std::erase_if(properties, [](const ShaderProperty& p) { return p.type == ShaderPropertyType::Texture; });
  return properties;
}

void Register(const char* name, std::vector<ShaderProperty> properties, bool transparent) {
  engine::Shader::Register(std::string(Dither::kShaderCategory) + name, std::move(properties),
                           transparent ? kTransparentQueue : engine::Shader::kGeometryQueue);
}

}  // namespace

void RegisterWorldShaders() {
  for (bool transparent : {false, true}) {
    const std::string prefix = transparent ? "Transparent" : "";
    Register((prefix + "Dither2021").c_str(), LitProperties(false), transparent);
    Register((prefix + "NoDither").c_str(), LitProperties(false), transparent);
    Register(("ChangeEmission_" + prefix + "Dither2021").c_str(), LitProperties(true), transparent);
    Register(("ChangeEmission_" + prefix + "NoDither").c_str(), LitProperties(true), transparent);
    Register(("Unlit" + prefix + "Dither2021").c_str(), BaseProperties(), transparent);
    Register(("Unlit" + prefix + "NoDither").c_str(), BaseProperties(), transparent);
  }
  Register("Dither_NoTexture", UntexturedLitProperties(), false);
  // The table's Lit is the pipeline's standard shader, outside the category; the
  // renderer draws it as a lit world shader, and nothing else registers it.
  engine::Shader::Register(Dither::kPipelineLitShaderName, LitProperties(false), engine::Shader::kGeometryQueue);
  engine::Layers::SetName(kIgnoreCameraColliderLayer, "Ignore Camera Collider");
}

}  // namespace hv
