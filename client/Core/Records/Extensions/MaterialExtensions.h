#pragma once
// MaterialExtensions: a material's main colour, main texture and workflow mode,
// whichever shader family (render pipeline or legacy) it uses; for the world
// importer and the avatar skins. Main thread only.

#include "engine/Math/Color.h"
#include "engine/Render/Material.h"
#include "engine/Render/Texture.h"

#include <memory>
#include <optional>

namespace hv {

enum class WorkflowMode { Specular = 0, Metallic = 1 };

class MaterialExtensions {
 public:
  static const int baseColorId;     // "_BaseColor"
  static const int colorId;         // "_Color"
  static const int baseTextureId;   // "_BaseMap"
  static const int mainTextureId;   // "_MainTex"

  // "_BaseColor", else "_Color"; neither: white and false.
  static bool TryGetMainColor(const engine::Material& self, engine::Color& mainColor);
  // "_BaseMap", else "_MainTex"; false when the chosen property holds no texture.
  static bool TryGetMainTexture(const engine::Material& self, std::shared_ptr<engine::Texture>& texture);
  // "_WorkflowMode" approximately 1 is Metallic, approximately 0 Specular; anything
  // else, or no such property: none and false.
  static bool TryGetWorkflowMode(const engine::Material& self, std::optional<WorkflowMode>& workflowMode);
  static bool IsSpecular(const engine::Material& self);
};

}  // namespace hv
