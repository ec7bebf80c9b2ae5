/*
 * Finds the nearest bone by measuring the distance to each bone that is neither ignored nor
 * without a transform, keeping the best so far.
 */
#include "Core/Records/Extensions/AnimatorExtensions.h"

#include "engine/Core/Debug.h"

#include <algorithm>
#include <limits>

namespace hv {

void AnimatorExtensions::GetClosestBone(const engine::Animator& self, const engine::Transform& originTransform,
                                        const std::vector<engine::HumanoidBone>* ignoreBones,
                                        engine::HumanoidBone& closestBone, engine::Transform*& closestBoneTransform) {
  // Both outputs are set first, so callers get defined values even when no bone qualifies.
  closestBone = engine::HumanoidBone::LastBone;
  closestBoneTransform = nullptr;
  float best = std::numeric_limits<float>::max();
  const engine::Vector3 origin = originTransform.position();
  for (int i = 0; i < engine::kHumanoidBoneCount; ++i) {
    const auto bone = static_cast<engine::HumanoidBone>(i);
    if (ignoreBones && std::find(ignoreBones->begin(), ignoreBones->end(), bone) != ignoreBones->end()) continue;
    engine::Transform* t = self.GetBoneTransform(bone);
    if (!t) continue;
    const float distance = engine::Vector3::Distance(origin, t->position());
    // The strict comparison keeps the earlier bone when two are equally far.
    if (best > distance) {
      best = distance;
      closestBone = bone;
      closestBoneTransform = t;
    }
  }
  // Also reached when ignoreBones covers every bone that has a transform.
  if (!closestBoneTransform) engine::Debug::LogWarning("No valid Humanoid bones found within the Animator.");
}

}  // namespace hv
