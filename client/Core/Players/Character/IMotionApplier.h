#pragma once
// IMotionApplier: replaces the animator controllers of a character's states (an
// item's motion set). The local character's state controller implements it, and so
// does the replay of a remote player's animations.
//
//   applier->SetRuntimeAnimatorControllers(walk, attack, dead, sit, knockBack);
//
// Main thread only.

#include "engine/Animation/AnimatorController.h"

#include <memory>

namespace hv {

class IMotionApplier {
 public:
  using Controller = std::shared_ptr<engine::AnimatorController>;
  virtual ~IMotionApplier() = default;
  // An empty controller leaves that state's controller as it is: a motion set that
  // lacks a kind must not strip the character of its current one.
  virtual void SetRuntimeAnimatorControllers(Controller normalMovement, Controller attack, Controller dead,
                                             Controller sitInChair, Controller knockBack) = 0;
};

}  // namespace hv
