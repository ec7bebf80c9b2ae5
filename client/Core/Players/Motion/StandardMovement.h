#pragma once
// StandardMovement: every player's walking machine. Its "Idle" state blends the idle,
// walk and run clips by the planar speed, and "Jump" plays while the character is off
// the ground. The clips are content, "Motion/Standard/<clip>" in the animation catalog:
// the machine starts with empty clips of those names and LoadClipsAsync puts the
// content's in their place through the override controller Wrap made, so that a motion
// set which replaces "Idle" or "Run" by name (a sword) plays in the same machine.
//
//   auto machine = std::make_shared<engine::AnimatorController>("LocalPlayerMovement");
//   ... its parameters ...
//   hv::StandardMovement::AddStates(*machine, "PlanarSpeed", "Grounded");   // first: the default
//   auto movement = hv::StandardMovement::Wrap(machine);
//   hv::StandardMovement::LoadClipsAsync(movement, animatorRef, token).Forget();
//
// A clip the catalog lacks stays empty (one warning); the avatar then stands in its bind
// pose there, as it did before the content had motions. Main thread only.

#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Scene/Ref.h"

#include <memory>
#include <string>

namespace hv {

struct StandardMovement {
  static constexpr const char* kIdleState = "Idle";
  static constexpr const char* kJumpState = "Jump";
  static constexpr const char* kClipAddressPrefix = "Motion/Standard/";
  // Planar speeds (m/s) at which the walk and the run play whole.
  static constexpr float kWalkSpeed = 2.5f;
  static constexpr float kRunSpeed = 6.f;

  static void AddStates(engine::AnimatorController& machine, const std::string& planarSpeed,
                        const std::string& grounded);
  static std::shared_ptr<engine::AnimatorOverrideController> Wrap(std::shared_ptr<engine::AnimatorController> machine);
  // The wrapped machine of an avatar that only stands (a preview): the states on
  // parameters of its own, on the ground at no speed, so that it plays the idle.
  static std::shared_ptr<engine::AnimatorOverrideController> Standing(const std::string& name);
  // Loads the clips and, when `animator` plays the controller, starts its state again
  // so that it resolves the loaded ones (a state resolves its clips as it is entered).
  static engine::Task<void> LoadClipsAsync(std::shared_ptr<engine::AnimatorOverrideController> controller,
                                           engine::Ref<engine::Animator> animator, engine::CancellationToken ct);
};

}  // namespace hv
