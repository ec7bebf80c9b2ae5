/*
 * Turns an imported material into one that uses a given shader and reuses earlier results. The
 * named operations each pick a shader from the Dither table and go through GetMaterial, which
 * searches materials_ and, on a miss, builds, fills and records a new material. Because results
 * are shared, a change made to a returned material shows wherever it is used.
 */
#include "Core/World/Material/MaterialService.h"

#include "Core/Records/Media/Dither.h"
#include "Core/Records/Extensions/MaterialExtensions.h"

namespace hv {

std::shared_ptr<engine::Material> MaterialService::GetMaterial(const std::shared_ptr<engine::Material>& material,
                                                               const std::shared_ptr<engine::Shader>& shader) {
  if (!shader || !material) return material;
  MaterialCache cache;
  // Only name, shader and main texture are compared; on a hit, other differences in the imported
  // material are not carried over.
  if (TryGetCache(material.get(), shader->name(), cache)) return cache.Material;
  auto converted = std::make_shared<engine::Material>(shader);
  converted->SetName(material->name());
  CopySharedProperties(*material, *converted);
  // Set separately because CopySharedProperties copies shader properties only.
  converted->SetRenderQueue(material->renderQueue());
  // Recorded under the imported name, the key TryGetCache compares first.
  materials_.push_back({material->name(), converted});
  return converted;
}

bool MaterialService::TryGetCache(const engine::Material* material, std::string_view shaderName,
                                  MaterialCache& cache) const {
  if (material == nullptr) return false;
  std::shared_ptr<engine::Texture> wanted;
  MaterialExtensions::TryGetMainTexture(*material, wanted);
  for (const auto& entry : materials_) {
    // A name may occur in several entries, for example two "Wall" materials with different
    // textures, so a mismatch moves on to the next entry.
    if (entry.OldMaterialName != material->name()) continue;
    if (!entry.Material->shader() || entry.Material->shader()->name() != shaderName) continue;
    std::shared_ptr<engine::Texture> held;
    // Read from the converted material, as the entry keeps no reference to the imported one.
    MaterialExtensions::TryGetMainTexture(*entry.Material, held);
    // Both ways: a material without a texture must not get one that shows a texture.
    if (held != wanted) continue;
    cache = entry;
    return true;
  }
  return false;
}

void MaterialService::CopySharedProperties(const engine::Material& source, engine::Material& target) {
  if (!target.shader()) return;
  // Walks the target's properties: if it declares A and B and the source has B and C, only B is
  // copied and A keeps its value.
  for (const auto& property : target.shader()->properties()) {
    const int id = engine::Shader::PropertyToID(property.name);
    if (!source.HasProperty(id)) continue;
    if (property.type == engine::ShaderPropertyType::Texture) {
      target.SetTexture(id, source.GetTexture(id));
    } else {
      // Every type other than texture is copied as a vector.
      target.SetVector(id, source.GetVector(id));
    }
  }
}

// Each operation reads the table when called, so a null shader there makes GetMaterial hand back
// the imported material.
#define HV_MATERIAL_OPERATION(Operation, Field)                                                          \
  std::shared_ptr<engine::Material> MaterialService::Operation(const std::shared_ptr<engine::Material>& m) { \
    return GetMaterial(m, Dither::Shaders().Field);                                                        \
  }

// The operations whose names end in Shader return materials too.
HV_MATERIAL_OPERATION(GetDitherMaterial, DitherShader)
HV_MATERIAL_OPERATION(GetTransparentDitherMaterial, TransparentDitherShader)
HV_MATERIAL_OPERATION(GetNoDitherMaterial, NoDitherShader)
HV_MATERIAL_OPERATION(GetTransparentNoDitherMaterial, TransparentNoDitherShader)
HV_MATERIAL_OPERATION(GetEmissionChangeableDitherShader, EmissionChangeableDitherShader)
HV_MATERIAL_OPERATION(GetEmissionChangeableTransparentDitherShader, EmissionChangeableTransparentDitherShader)
HV_MATERIAL_OPERATION(GetEmissionChangeableNoDitherShader, EmissionChangeableNoDitherShader)
HV_MATERIAL_OPERATION(GetEmissionChangeableTransparentNoDitherShader, EmissionChangeableTransparentNoDitherShader)
HV_MATERIAL_OPERATION(GetUnlitDitherShader, UnlitDither)
HV_MATERIAL_OPERATION(GetUnlitTransparentDitherShader, UnlitTransparentDither)
HV_MATERIAL_OPERATION(GetUnlitNoDitherShader, UnlitNoDitherShader)
HV_MATERIAL_OPERATION(GetUnlitTransparentNoDitherShader, UnlitTransparentNoDitherShader)

#undef HV_MATERIAL_OPERATION

}  // namespace hv
