#pragma once
// GltfImportExtensions: reading the results of a glTF import.
//
//   std::vector<std::shared_ptr<engine::AnimationClip>> clips;
//   if (hv::GltfImportExtensions::TryGetAnimationClips(&import, clips)) PlayFirst(clips);

#include "engine/Animation/GltfImport.h"

#include <memory>
#include <vector>

namespace hv {

class GltfImportExtensions {
 public:
  // The clips the import created; false when there is no import or it made none.
  static bool TryGetAnimationClips(const engine::GltfImport* self,
                                   std::vector<std::shared_ptr<engine::AnimationClip>>& animationClips);
};

}  // namespace hv
