/*
 * Replaces a node's imported materials with the app's own conversions and puts the node on a
 * camera layer. Import stores the attribute, disables an invisible renderer, converts the
 * materials through ApplyShaders and sets the layer last, where the camera flags override the
 * choice made by dithering. ApplyShaders picks a conversion from MaterialService for each
 * material, adjusts its emission, adds a reflection probe if one is glossy enough, and hands the
 * result to the renderer. The imported copies are destroyed only after that, once it is known
 * which of them are still drawn.
 */
#include "Core/World/ModelImport/MaterialImporter.h"

#include "Core/Records/Extensions/MaterialExtensions.h"
#include "Core/World/Material/MaterialService.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Render/ReflectionProbe.h"
#include "engine/Scene/Layers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace hv {

namespace {

// The ids are looked up once, so the work on each material does not search by name.
const int kSmoothnessId = engine::Shader::PropertyToID(std::string(MaterialImporter::SmoothnessPropertyName));
const int kEmissiveIntensityId =
    engine::Shader::PropertyToID(std::string(MaterialImporter::EmissiveIntensityPropertyName));
const int kAlphaCutoffId = engine::Shader::PropertyToID(std::string(MaterialImporter::AlphaCutoffPropertyName));
const int kBaseColorTextureId =
    engine::Shader::PropertyToID(std::string(MaterialImporter::BaseColorTexturePropertyName));

// The node's own object only; an unnamed layer is a set-up fault, not layer -1.
void SetLayer(engine::SceneObject& part, std::string_view layerName) {
  const int layer = engine::Layers::NameToLayer(layerName);
  if (layer < 0) {
    engine::Debug::LogError("Layer \"{}\" is not named; \"{}\" keeps layer {}", layerName, part.name(), part.layer());
    return;
  }
  part.SetLayer(layer);
}

// A probe that reflects the world around a very glossy object, captured once.
void AddReflectionProbe(engine::Renderer& renderer) {
  auto& object = renderer.object();
  auto* probe = object.GetComponent<engine::ReflectionProbe>();
  // An existing probe is reconfigured instead of adding a second one to the object.
  if (probe == nullptr) probe = object.AddComponent<engine::ReflectionProbe>();
  probe->SetMode(engine::ReflectionProbeMode::Realtime);
  probe->SetRefreshMode(engine::ReflectionProbeRefresh::OnRequest);
  probe->SetResolution(1024);
  probe->SetTimeSlicing(engine::ReflectionProbeSlicing::AllFacesAtOnce);
  probe->SetHdr(true);
  probe->SetShadowDistance(100.f);
  probe->SetClearFlags(engine::CameraClearFlags::Skybox);
  probe->SetBoxProjection(true);
  const engine::Vector3 size = renderer.bounds().size();
  // The probe box is a cube on the longest side: bounds of 2 by 3 by 1 give 3 by 3 by 3.
  const float m = std::max({size.x, size.y, size.z});
  probe->SetSize({m, m, m});
  probe->SetBlendDistance(0.f);
  probe->SetBackgroundColor(engine::Color(0.f, 0.f, 0.f, 1.f));
  probe->SetEnabled(true);
  probe->RenderProbe();
  probe->SetCullingMask(static_cast<int32_t>(
      engine::Layers::GetMask({MaterialImporter::DefaultLayerName, MaterialImporter::IgnoreCameraLayerName})));
}

}  // namespace

bool MaterialImporter::IsTransparent(engine::Material& material) {
  if (material.renderQueue() != TransparentRenderQueue) return false;
  // This changes the material being asked about. Import calls IsInvisible before ApplyShaders
  // reads the renderer's copies, so the raised cutoff may already be on the base materials by
  // then.
  if (material.HasProperty(kAlphaCutoffId) && material.GetFloat(kAlphaCutoffId) == 0.f) {
    material.SetFloat(kAlphaCutoffId, 0.002f);
  }
  return true;
}

bool MaterialImporter::IsInvisible(const engine::Renderer& renderer) {
  const auto& materials = renderer.baseMaterials();
  if (materials.empty()) return false;
  for (const auto& material : materials) {
    // One empty slot, or one material that is not transparent, is enough to count the renderer as
    // visible.
    if (!material || !IsTransparent(*material)) return false;
    engine::Color colour;
    // A material without a readable main colour counts as visible too.
    if (!MaterialExtensions::TryGetMainColor(*material, colour) || colour.a != 0.f) return false;
  }
  return true;
}

void MaterialImporter::Import(const ObjectAttribute& objectAttribute, engine::SceneObject& part,
                              engine::Renderer* renderer) {
  objectAttribute_ = objectAttribute;
  // The renderer is only switched off; its materials are still converted below, so it can be
  // enabled later and draw correctly.
  if (renderer != nullptr && IsInvisible(*renderer)) renderer->SetEnabled(false);

  if (objectAttribute_.isDither) {
    if (renderer != nullptr) ApplyShaders(*renderer, true);
    SetLayer(part, IgnoreCameraLayerName);
  } else {
    // The plain path converts the renderer found on the node itself, not the one passed in. A node
    // without one just gets its layer.
    if (auto* own = part.GetComponent<engine::Renderer>()) ApplyShaders(*own, false);
    SetLayer(part, DefaultLayerName);
  }

  // These flags come after the dither choice and override it. With both set, ignoring the camera
  // wins; with neither, the layer chosen above stays.
  if (objectAttribute_.isIgnoreCameraCollider) {
    SetLayer(part, IgnoreCameraLayerName);
  } else if (objectAttribute_.isCameraCollider) {
    SetLayer(part, DefaultLayerName);
  }
}

void MaterialImporter::ApplyShaders(engine::Renderer& renderer, bool dither) {
  // Reached only when there is a renderer to convert, so a node without one can be imported
  // without the service.
  if (!materials_) throw engine::InvalidOperationException("MaterialImporter: made without the material service");
  MaterialService* service = materials_;
  const ObjectAttribute& a = objectAttribute_;
  // The renderer's own copies, read once: they are what gets replaced.
  const std::vector<std::shared_ptr<engine::Material>> imported = renderer.materials();
  std::vector<std::shared_ptr<engine::Material>> replacements;
  replacements.reserve(imported.size());
  bool probeAdded = false;

  for (const auto& material : imported) {
    if (!material) {
      // An empty slot stays empty, so the materials after it keep their index.
      replacements.push_back(nullptr);
      continue;
    }
    const bool transparent = IsTransparent(*material);
    std::shared_ptr<engine::Material> replacement;
    // Emission is tested first and wins when ambient is ignored as well. Within each branch,
    // dither and transparency pick one of four conversions.
    if (a.isEmission) {
      replacement = dither ? (transparent ? service->GetEmissionChangeableTransparentDitherShader(material)
                                          : service->GetEmissionChangeableDitherShader(material))
                           : (transparent ? service->GetEmissionChangeableTransparentNoDitherShader(material)
                                          : service->GetEmissionChangeableNoDitherShader(material));
    } else if (a.isIgnore_Ambient) {
      replacement = dither ? (transparent ? service->GetUnlitTransparentDitherShader(material)
                                          : service->GetUnlitDitherShader(material))
                           : (transparent ? service->GetUnlitTransparentNoDitherShader(material)
                                          : service->GetUnlitNoDitherShader(material));
    } else {
      replacement = dither ? (transparent ? service->GetTransparentDitherMaterial(material)
                                          : service->GetDitherMaterial(material))
                           : (transparent ? service->GetTransparentNoDitherMaterial(material)
                                          : service->GetNoDitherMaterial(material));
    }

    const bool hasSmoothness = replacement->HasProperty(kSmoothnessId);
    // The limit is exclusive: 0.95 adds a probe, 0.9 does not. The flag stops a second glossy
    // material from capturing the surroundings again.
    if (!probeAdded && (dither || hasSmoothness) && replacement->GetFloat(kSmoothnessId) > 0.9f) {
      AddReflectionProbe(renderer);
      probeAdded = true;
    }

    // With ambient ignored the intensity is left as converted, even on an emission shader.
    if (!a.isIgnore_Ambient) {
      if (dither) {
        const float intensity = replacement->GetFloat(kEmissiveIntensityId);
        // Truncation makes the real limit 2: 1.99 becomes 1 and is turned off, while 2 is kept.
        // Negative and infinite values are turned off too.
        if (std::isinf(intensity) || std::trunc(intensity) <= 1.f) replacement->SetFloat(kEmissiveIntensityId, 0.f);
      } else if (replacement->HasProperty(kEmissiveIntensityId)) {
        const float intensity = replacement->GetFloat(kEmissiveIntensityId);
        // Plain materials lose only intensities from 1 up to just under 2; 0.5 truncates to 0 and
        // is kept.
        if (std::trunc(intensity) == 1.f) replacement->SetFloat(kEmissiveIntensityId, 0.f);
      }
    }

    // A conversion that lacks this texture property takes its values from the imported material
    // each time, even if other nodes already share it.
    if (!replacement->HasProperty(kBaseColorTextureId) && material->HasProperty(kBaseColorTextureId)) {
      MaterialService::CopySharedProperties(*material, *replacement);
    }
    replacements.push_back(std::move(replacement));
  }

  if (dither) {
    // Each dithered renderer draws with copies of its own, so that a change made to
    // one node (its fade, its colour) never reaches the nodes sharing the conversion.
    std::vector<std::shared_ptr<engine::Material>> own;
    own.reserve(replacements.size());
    for (const auto& replacement : replacements) {
      own.push_back(replacement ? std::make_shared<engine::Material>(*replacement) : nullptr);
    }
    renderer.SetMaterials(std::move(own));
  } else {
    // Plain renderers hold the shared conversions themselves, so a change to one of these
    // materials shows on each node that uses it.
    renderer.SetBaseMaterials(replacements);
  }

  // The copies read at the start are done with, unless one is still drawn: a plain
  // material whose shader is missing stays as it was imported.
  const auto& held = renderer.baseMaterials();
  for (const auto& material : imported) {
    if (material && std::find(held.begin(), held.end(), material) == held.end()) material->Destroy();
  }
}

}  // namespace hv
