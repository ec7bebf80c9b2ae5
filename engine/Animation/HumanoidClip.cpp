/*
 * Copies a clip curve by curve, swapping object paths for bone numbers. A curve is kept when its
 * path resolves under sourceRoot, the transform found there is named in sourceMap, and it is a
 * rotation or the hips' translation. Kept values are rewritten relative to that transform's
 * current local pose.
 */
#include "engine/Animation/HumanoidClip.h"

#include "engine/Math/Quaternion.h"
#include "engine/Scene/Transform.h"

namespace engine {

std::shared_ptr<AnimationClip> MakeHumanoidClip(const AnimationClip& source, const Transform& sourceRoot,
                                                const HumanoidBoneMap& sourceMap) {
  auto out = std::make_shared<AnimationClip>(source.name(), source.length(), source.isLooping(), source.frameRate());
  for (auto& e : source.events()) out->AddEvent(e);
  for (auto& curve : source.curves()) {
    const Transform* t = curve.path.empty() ? &sourceRoot : sourceRoot.Find(curve.path);
    if (!t) continue;
    int bone = -1;
    // Bones are tried from 0 up, so if two share a transform name, the lower number gets the
    // curve.
    for (int b = 0; b < kHumanoidBoneCount; ++b) {
      if (sourceMap.BoneName(static_cast<HumanoidBone>(b)) == t->name()) {
        bone = b;
        break;
      }
    }
    if (bone < 0) continue;
    AnimationCurve human = curve;
    human.humanBone = bone;
    human.path.clear();
    if (curve.property == AnimatedProperty::Rotation && curve.components == 4) {
      // Left-multiplying is linear, so spline tangents convert like values.
      const Quaternion inv = Quaternion::Inverse(t->localRotation());
      for (size_t i = 0; i + 3 < human.values.size(); i += 4) {
        const Quaternion q = inv * Quaternion(human.values[i], human.values[i + 1], human.values[i + 2],
                                              human.values[i + 3]);
        human.values[i] = q.x, human.values[i + 1] = q.y, human.values[i + 2] = q.z, human.values[i + 3] = q.w;
      }
    } else if (curve.property == AnimatedProperty::Translation && curve.components == 3 &&
               bone == static_cast<int>(HumanoidBone::Hips)) {
      const Vector3 bind = t->localPosition();
      // A spline key holds 9 floats with its value at 3 to 5; the tangents around it are slopes,
      // which a constant offset leaves unchanged. With a bind y of 1.0, a key y of 1.2 becomes
      // 0.2.
      const size_t perKey = curve.interpolation == CurveInterpolation::CubicSpline ? 9 : 3;
      const size_t valueAt = curve.interpolation == CurveInterpolation::CubicSpline ? 3 : 0;
      for (size_t k = 0; k + perKey <= human.values.size(); k += perKey) {
        for (size_t c = 0; c < 3; ++c) human.values[k + valueAt + c] -= bind[static_cast<int>(c)];
      }
    } else {
      continue;
    }
    out->AddCurve(std::move(human));
  }
  return out;
}

}  // namespace engine
