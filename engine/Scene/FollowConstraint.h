#pragma once
// FollowConstraint: makes its object take the position and rotation of one or more
// source transforms (weighted), so that it follows them without being their child.
//
//   auto* follow = obj->AddComponent<engine::FollowConstraint>();
//   follow->SetSources({{&player->transform(), 1.f}});
//   follow->SetConstraintActive(true);       // applied after LateUpdate, every frame
//
// Applied once per frame in LateUpdate (behaviour order: late, after the scene's own
// LateUpdate work) while the constraint is active and the component enabled. A
// source that is destroyed drops out; with no live source or a zero total weight the
// object stays where it is. Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

#include <vector>

namespace engine {

class FollowConstraint : public Behaviour {
 public:
  struct Source {
    Ref<Transform> transform;
    float weight = 1.f;
  };

  FollowConstraint() = default;
  FollowConstraint(const FollowConstraint& other) = default;
  HV_CLONEABLE(FollowConstraint)

  bool constraintActive() const { return active_; }
  void SetConstraintActive(bool on) { active_ = on; }
  const std::vector<Source>& sources() const { return sources_; }
  void SetSources(std::vector<Source> sources) { sources_ = std::move(sources); }
  void AddSource(Source source) { sources_.push_back(std::move(source)); }
  size_t sourceCount() const { return sources_.size(); }

  // Applies the constraint now (what the frame step does).
  void Apply();

 protected:
  void OnLateUpdate() override;

 private:
  bool active_ = false;
  std::vector<Source> sources_;
};

}  // namespace engine
