#pragma once
// MaterialService: converts the materials of imported world models to the app's own
// shaders (the Dither table) and shares the results: imported materials with the same
// name and main texture that ask for the same shader get one converted material,
// however many nodes and models use it. The material importer picks the shader
// family; converted materials live for the rest of the run.
//
//   auto* service = hv::ServiceLocator::Get<hv::MaterialService>();
//   auto converted = service->GetNoDitherMaterial(imported);   // imported itself when the shader is missing
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Render/Material.h"
#include "engine/Render/Shader.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class MaterialService : public Service<MaterialService> {
 public:
  struct MaterialCache {
    // The name of the imported material that was converted.
    std::string OldMaterialName;
    std::shared_ptr<engine::Material> Material;
  };

  // In the order they were made; never shrinks.
  const std::vector<MaterialCache>& materials() const { return materials_; }

  // The shared converted material of `material` with `shader`; the imported material
  // itself when there is no shader (a shader missing from the build), none for none.
  std::shared_ptr<engine::Material> GetMaterial(const std::shared_ptr<engine::Material>& material,
                                                const std::shared_ptr<engine::Shader>& shader);
  // The first entry of the same name whose shader is `shaderName` and whose main
  // texture agrees with the material's (both none, or the same texture).
  bool TryGetCache(const engine::Material* material, std::string_view shaderName, MaterialCache& cache) const;

  /* THE DITHER TABLE'S SHADERS */
  std::shared_ptr<engine::Material> GetDitherMaterial(const std::shared_ptr<engine::Material>& material);
  std::shared_ptr<engine::Material> GetTransparentDitherMaterial(const std::shared_ptr<engine::Material>& material);
  std::shared_ptr<engine::Material> GetNoDitherMaterial(const std::shared_ptr<engine::Material>& material);
  std::shared_ptr<engine::Material> GetTransparentNoDitherMaterial(const std::shared_ptr<engine::Material>& material);
  std::shared_ptr<engine::Material> GetEmissionChangeableDitherShader(const std::shared_ptr<engine::Material>& material);
  std::shared_ptr<engine::Material> GetEmissionChangeableTransparentDitherShader(
      const std::shared_ptr<engine::Material>& material);
  std::shared_ptr<engine::Material> GetEmissionChangeableNoDitherShader(
      const std::shared_ptr<engine::Material>& material);
  std::shared_ptr<engine::Material> GetEmissionChangeableTransparentNoDitherShader(
      const std::shared_ptr<engine::Material>& material);
  std::shared_ptr<engine::Material> GetUnlitDitherShader(const std::shared_ptr<engine::Material>& material);
  std::shared_ptr<engine::Material> GetUnlitTransparentDitherShader(const std::shared_ptr<engine::Material>& material);
  std::shared_ptr<engine::Material> GetUnlitNoDitherShader(const std::shared_ptr<engine::Material>& material);
  std::shared_ptr<engine::Material> GetUnlitTransparentNoDitherShader(
      const std::shared_ptr<engine::Material>& material);

  // Every property the target's shader declares that the source's also declares,
  // copied from source to target (the shader and render queue stay).
  static void CopySharedProperties(const engine::Material& source, engine::Material& target);

 private:
  std::vector<MaterialCache> materials_;
};

}  // namespace hv
