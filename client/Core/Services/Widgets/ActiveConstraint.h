#pragma once
// ActiveConstraint: keeps its object's active state equal to that of a target
// object, following the target's activations from its first frame on.
//
// Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace engine {
class SceneObject;
}

namespace hv {

class ActiveConstraint : public engine::Behaviour {
 public:
  void SetTarget(engine::SceneObject* target) { target_ = target; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::SceneObject> target_;
};

}  // namespace hv
