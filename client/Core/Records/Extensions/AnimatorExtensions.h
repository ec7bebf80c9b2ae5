#pragma once
// AnimatorExtensions: the humanoid bone of an animator nearest to a point. Main thread only.

#include "engine/Animation/Animator.h"
#include "engine/Animation/HumanoidBone.h"
#include "engine/Scene/Transform.h"

#include <vector>

namespace hv {

class AnimatorExtensions {
 public:
  // Bones in ignoreBones are skipped; ties keep the lower bone number. Without any
  // bone transform: LastBone, none, and a warning in the log.
  static void GetClosestBone(const engine::Animator& self, const engine::Transform& originTransform,
                             const std::vector<engine::HumanoidBone>* ignoreBones, engine::HumanoidBone& closestBone,
                             engine::Transform*& closestBoneTransform);
};

}  // namespace hv
