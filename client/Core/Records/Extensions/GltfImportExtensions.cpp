#include "Core/Records/Extensions/GltfImportExtensions.h"

#include "Core/Records/Extensions/ICollectionExtensions.h"

namespace hv {

bool GltfImportExtensions::TryGetAnimationClips(const engine::GltfImport* self,
                                                std::vector<std::shared_ptr<engine::AnimationClip>>& animationClips) {
  const auto* created = self ? &self->animationClips : nullptr;
  animationClips = created ? *created : std::vector<std::shared_ptr<engine::AnimationClip>>{};
  return !ICollectionExtensions::IsNullOrEmpty(created);
}

}  // namespace hv
