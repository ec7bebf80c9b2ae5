#include "Core/Records/Extensions/MaterialExtensions.h"

#include "engine/Math/Scalar.h"
#include "engine/Render/Shader.h"

namespace hv {

const int MaterialExtensions::baseColorId = engine::Shader::PropertyToID("_BaseColor");
const int MaterialExtensions::colorId = engine::Shader::PropertyToID("_Color");
const int MaterialExtensions::baseTextureId = engine::Shader::PropertyToID("_BaseMap");
const int MaterialExtensions::mainTextureId = engine::Shader::PropertyToID("_MainTex");

bool MaterialExtensions::TryGetMainColor(const engine::Material& self, engine::Color& mainColor) {
  if (self.HasProperty(baseColorId)) {
    mainColor = self.GetColor(baseColorId);
    return true;
  }
  if (self.HasProperty(colorId)) {
    mainColor = self.GetColor(colorId);
    return true;
  }
  mainColor = engine::Color::White();
  return false;
}

bool MaterialExtensions::TryGetMainTexture(const engine::Material& self, std::shared_ptr<engine::Texture>& texture) {
  texture = nullptr;
  if (self.HasProperty(baseTextureId)) {
    texture = self.GetTexture(baseTextureId);
  } else if (self.HasProperty(mainTextureId)) {
    texture = self.GetTexture(mainTextureId);
  }
  return texture != nullptr;
}

bool MaterialExtensions::TryGetWorkflowMode(const engine::Material& self, std::optional<WorkflowMode>& workflowMode) {
  workflowMode.reset();
  // Read by name each time: few shaders declare it.
  if (!self.HasProperty("_WorkflowMode")) return false;
  const float value = self.GetFloat("_WorkflowMode");
  if (engine::math::Approximately(value, 1.f)) {
    workflowMode = WorkflowMode::Metallic;
  } else if (engine::math::Approximately(value, 0.f)) {
    workflowMode = WorkflowMode::Specular;
  }
  return workflowMode.has_value();
}

bool MaterialExtensions::IsSpecular(const engine::Material& self) {
  std::optional<WorkflowMode> mode;
  return TryGetWorkflowMode(self, mode) && mode == WorkflowMode::Specular;
}

}  // namespace hv
