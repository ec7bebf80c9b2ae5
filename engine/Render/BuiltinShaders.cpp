/*
 * Builds the property lists of the built-in shaders, each entry a name, a type and a default, and
 * registers them under fixed names with a render queue. The toon, skybox and particle shaders go
 * through a helper that leaves a name alone once it is registered. The rim variants are derived
 * from registered shaders by copying their properties and queue, so their sources must be
 * registered first.
 */
#include "engine/Render/BuiltinShaders.h"

#include "engine/Render/Shader.h"

#include <string>
#include <vector>

namespace engine {

namespace {

using T = ShaderPropertyType;
const Vector4 kWhite{1, 1, 1, 1};
// Tiling of 1 in the first two components and an offset of 0 in the last two, which leaves texture
// coordinates unchanged.
const Vector4 kIdentityST{1, 1, 0, 0};

// Equal to GltfShaders::kBlendQueue, so particles share the queue of alpha-blended model
// materials.
constexpr int kTransparentQueue = 3000;

// The caller builds the list on each call, but it is used only when the name is not found; an
// existing registration keeps its properties and queue.
void RegisterOnce(const char* name, std::vector<ShaderProperty> properties, int queue = Shader::kGeometryQueue) {
  if (!Shader::Find(name)) Shader::Register(name, std::move(properties), queue);
}

std::vector<ShaderProperty> ToonProperties() {
  using S = ToonShader;
  // Single-number properties carry their default in the first component, and empty braces mean
  // zero. An untouched material thus has no outline, culls back faces and shades with a nearly
  // hard step (0.9 of 1).
  return {
      {S::kColor, T::Color, kWhite},
      {S::kMainTex, T::Texture, {}},
      {std::string(S::kMainTex) + "_ST", T::Vector, kIdentityST},
      {S::kShadeColor, T::Color, {0.6f, 0.6f, 0.7f, 1}},
      {S::kShadeTexture, T::Texture, {}},
      {S::kCutoff, T::Range, {0.5f, 0, 0, 0}},
      {S::kShadeToony, T::Range, {0.9f, 0, 0, 0}},
      {S::kShadeShift, T::Range, {}},
      {S::kEmissionColor, T::Color, {0, 0, 0, 1}},
      {S::kEmissionMap, T::Texture, {}},
      {S::kOutlineWidth, T::Range, {}},
      {S::kOutlineColor, T::Color, {0, 0, 0, 1}},
      {S::kCull, T::Float, {2, 0, 0, 0}},
  };
}

// A source shader's properties and queue with the rim's added.
void RegisterRimVariant(const char* name, const Shader& source) {
  if (Shader::Find(name)) return;
  // A copy, so the source shader's own list stays as it was. Later changes to the source's
  // defaults in this file reach the variant without a second edit.
  std::vector<ShaderProperty> properties = source.properties();
  properties.push_back({ToonRimShader::kLightColor, T::Color, kWhite});
  // Zero intensity adds no light, so a fresh variant looks like its source until a material raises
  // it.
  properties.push_back({ToonRimShader::kIntensity, T::Range, {}});
  properties.push_back({ToonRimShader::kAttenuationRate, T::Range, {0.5f, 0, 0, 0}});
  Shader::Register(name, std::move(properties), source.renderQueue());
}

std::vector<ShaderProperty> SkyCommon() {
  return {{"_Tint", T::Color, kWhite}, {"_Exposure", T::Range, {1, 0, 0, 0}}, {"_Rotation", T::Range, {}}};
}

}  // namespace

void GltfShaders::EnsureRegistered() {
  // Skipping needs both names present; if either is missing, both lists are built and registered.
  if (Shader::Find(kLit) && Shader::Find(kUnlit)) return;
  auto texture = [](const char* name) {
    return std::vector<ShaderProperty>{{name, T::Texture, {}}, {std::string(name) + "_ST", T::Vector, kIdentityST}};
  };
  // Properties shared by the lit and unlit shaders. The base colour and its texture are each
  // declared under two names, the glTF one and the "_Color" or "_MainTex" one.
  std::vector<ShaderProperty> common = {
      {"baseColorFactor", T::Color, kWhite}, {"_Color", T::Color, kWhite}, {"alphaCutoff", T::Range, {0.5f, 0, 0, 0}},
      {"_Cull", T::Float, {2, 0, 0, 0}},
  };
  for (const char* t : {"baseColorTexture", "_MainTex"}) {
    // Yields two entries per texture: "baseColorTexture" also brings "baseColorTexture_ST".
    auto p = texture(t);
    common.insert(common.end(), p.begin(), p.end());
  }
  // Must be copied before the shared list is moved into the unlit registration below.
  std::vector<ShaderProperty> lit = common;
  const std::vector<ShaderProperty> pbr = {
      {"metallicFactor", T::Range, {1, 0, 0, 0}},    {"roughnessFactor", T::Range, {1, 0, 0, 0}},
      {"glossinessFactor", T::Range, {0, 0, 0, 0}},  {"emissiveFactor", T::Color, {0, 0, 0, 1}},
      {"_EmissiveIntensity", T::Float, {1, 0, 0, 0}}, {"normalScale", T::Float, {1, 0, 0, 0}},
      {"occlusionStrength", T::Range, {1, 0, 0, 0}},
  };
  lit.insert(lit.end(), pbr.begin(), pbr.end());
  for (const char* t : {"metallicRoughnessTexture", "normalTexture", "occlusionTexture", "emissiveTexture"}) {
    auto p = texture(t);
    lit.insert(lit.end(), p.begin(), p.end());
  }
  Shader::Register(kLit, std::move(lit), kOpaqueQueue);
  Shader::Register(kUnlit, std::move(common), kOpaqueQueue);
}

void ToonShader::EnsureRegistered() { RegisterOnce(kName, ToonProperties()); }

void ToonRimShader::EnsureRegistered() {
  // The sources come first because the lookups below are dereferenced at once.
  ToonShader::EnsureRegistered();
  GltfShaders::EnsureRegistered();
  RegisterRimVariant(kName, *Shader::Find(ToonShader::kName));
  RegisterRimVariant(kLitName, *Shader::Find(GltfShaders::kLit));
  RegisterRimVariant(kUnlitName, *Shader::Find(GltfShaders::kUnlit));
}

std::shared_ptr<Shader> ToonRimShader::VariantFor(const std::shared_ptr<Shader>& source, std::shared_ptr<Shader> rim) {
  const std::string rimName = rim ? rim->name() : std::string();
  // A null rim matches none of the three names, so it is returned as null.
  if (!source || (rimName != kName && rimName != kLitName && rimName != kUnlitName)) return rim;
  const std::string& from = source->name();
  // The source decides, not which variant was passed: "Model/Lit" with "Avatar/UnlitRim" gives
  // "Avatar/LitRim". Accepting the variants as sources keeps a material already on "Avatar/LitRim"
  // there when it is switched again. Any other source, such as the toon shader, gets the given
  // rim.
  const char* variant = from == GltfShaders::kLit || from == kLitName       ? kLitName
                        : from == GltfShaders::kUnlit || from == kUnlitName ? kUnlitName
                                                                            : nullptr;
  if (!variant) return rim;
  // The chosen variant may not be registered yet, so this precedes the lookup.
  EnsureRegistered();
  return Shader::Find(variant);
}

void SkyboxShaders::EnsureRegistered() {
  auto six = SkyCommon();
  for (const char* face : {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"})
    six.push_back({face, T::Texture, {}});
  // Sky shaders use a queue number below the opaque queue's 2000.
  RegisterOnce(kSixSided, std::move(six), 1000);
  auto pano = SkyCommon();
  pano.push_back({"_MainTex", T::Texture, {}});
  RegisterOnce(kPanoramic, std::move(pano), 1000);
  auto procedural = SkyCommon();
  // Changing these defaults alters what is seen when a camera clears to the skybox and no skybox
  // material is set.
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
