#include "Core/World/ModelImport/ExtraOptionsBehaviour.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

namespace hv {

bool ExtraOptionsBehaviour::HasOptions(const engine::SceneObject& node) {
  const auto* behaviour = node.GetComponent<ExtraOptionsBehaviour>();
  return behaviour != nullptr && !behaviour->extraOptions_.ovra_data.empty();
}

void ExtraOptionsBehaviour::AttachFromExtras(engine::SceneObject& node, std::string_view extrasJson) {
  std::optional<ExtraOptions> options;
  try {
    options = ExtraOptions::FromExtras(extrasJson);
  } catch (const engine::FormatException& e) {
    engine::Debug::LogWarning("Node \"{}\": options skipped: {}", node.name(), e.Message());
    return;
  }
  if (!options) return;
  auto* behaviour = node.GetComponent<ExtraOptionsBehaviour>();
  if (behaviour == nullptr) behaviour = node.AddComponent<ExtraOptionsBehaviour>();
  behaviour->SetExtraOptions(std::move(*options));
}

}  // namespace hv
