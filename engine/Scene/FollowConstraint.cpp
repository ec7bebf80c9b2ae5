#include "engine/Scene/FollowConstraint.h"

namespace engine {

void FollowConstraint::OnLateUpdate() {
  if (active_) Apply();
}

void FollowConstraint::Apply() {
  float total = 0.f;
  Vector3 position;
  Quaternion rotation = Quaternion::Identity();
  for (const auto& s : sources_) {
    Transform* t = s.transform.Get();
    if (!t || s.weight <= 0.f) continue;
    total += s.weight;
    position = position + t->position() * s.weight;
    // Running blend: each source pulls the rotation by its share of the weight so far.
    rotation = total == s.weight ? t->rotation() : Quaternion::Slerp(rotation, t->rotation(), s.weight / total);
  }
  if (total <= 0.f) return;
  transform().SetPositionAndRotation(position * (1.f / total), rotation);
}

}  // namespace engine
