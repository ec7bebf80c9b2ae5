#include "engine/Render/BuiltinShaders.h"

#include "engine/Render/Shader.h"

#include <string>
#include <vector>

namespace engine {

namespace {

using T = ShaderPropertyType;
const Vector4 kWhite{1, 1, 1, 1};
const Vector4 kIdentityST{1, 1, 0, 0};

constexpr int kTransparentQueue = 3000;

void RegisterOnce(const char* name, std::vector<ShaderProperty> properties, int queue = Shader::kGeometryQueue) {
  if (!Shader::Find(name)) Shader::Register(name, std::move(properties), queue);
}

std::vector<ShaderProperty> SkyCommon() {
  return {{"_Tint", T::Color, kWhite}, {"_Exposure", T::Range, {1, 0, 0, 0}}, {"_Rotation", T::Range, {}}};
}

}  // namespace

void ToonShader::EnsureRegistered() {
  RegisterOnce(kName, {
                          {kColor, T::Color, kWhite},
                          {kMainTex, T::Texture, {}},
                          {std::string(kMainTex) + "_ST", T::Vector, kIdentityST},
                          {kShadeColor, T::Color, {0.6f, 0.6f, 0.7f, 1}},
                          {kShadeTexture, T::Texture, {}},
                          {kCutoff, T::Range, {0.5f, 0, 0, 0}},
                          {kShadeToony, T::Range, {0.9f, 0, 0, 0}},
                          {kShadeShift, T::Range, {}},
                          {kEmissionColor, T::Color, {0, 0, 0, 1}},
                          {kEmissionMap, T::Texture, {}},
                          {kOutlineWidth, T::Range, {}},
                          {kOutlineColor, T::Color, {0, 0, 0, 1}},
                          {kCull, T::Float, {2, 0, 0, 0}},
                      });
}

void SkyboxShaders::EnsureRegistered() {
  auto six = SkyCommon();
  for (const char* face : {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"})
    six.push_back({face, T::Texture, {}});
  RegisterOnce(kSixSided, std::move(six), 1000);
  auto pano = SkyCommon();
  pano.push_back({"_MainTex", T::Texture, {}});
  RegisterOnce(kPanoramic, std::move(pano), 1000);
  auto procedural = SkyCommon();
  procedural.push_back({"_SkyTint", T::Color, {0.33f, 0.52f, 0.80f, 1}});
  procedural.push_back({"_HorizonColor", T::Color, {0.80f, 0.85f, 0.90f, 1}});
  procedural.push_back({"_GroundColor", T::Color, {0.36f, 0.34f, 0.32f, 1}});
  RegisterOnce(kProcedural, std::move(procedural), 1000);
}

void ParticleShader::EnsureRegistered() {
  RegisterOnce(kName,
               {{"_Color", T::Color, kWhite}, {"_MainTex", T::Texture, {}}, {"_MainTex_ST", T::Vector, kIdentityST}},
               kTransparentQueue);
}

}  // namespace engine
