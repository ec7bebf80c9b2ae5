#pragma once
// RemoteMovementParameters: what the remote players' replays take from the walking state
// of the local character: the animator parameter names they drive and the controller
// a remote avatar starts with. The online player's scope hands one shared set to every
// replay of a player.
//
//   auto params = hv::RemoteMovementParametersOf(*localWalkingState, actor->BodySize().y);
//
// Plain value.

#include "Core/Players/Character/NormalMovement.h"

#include "engine/Animation/AnimatorController.h"

#include <memory>
#include <string>

namespace hv {

struct RemoteMovementParameters {
  std::string planarSpeedParameter = "PlanarSpeed";
  std::string groundedParameter = "Grounded";
  std::string stableParameter = "Stable";
  std::string heightParameter = "Height";
  // The controller of walking and kunai throws; with none each player plays the
  // standard walking machine on these parameters.
  std::shared_ptr<engine::AnimatorController> normalMovementController;
  // The character body's height, written to `heightParameter` when a controller is installed.
  float bodyHeight = 1.6f;
};

inline std::shared_ptr<RemoteMovementParameters> RemoteMovementParametersOf(const NormalMovement& walking,
                                                                           float bodyHeight) {
  auto params = std::make_shared<RemoteMovementParameters>();
  params->planarSpeedParameter = walking.PlanarSpeedParameter();
  params->groundedParameter = walking.GroundedParameter();
  params->stableParameter = walking.StableParameter();
  params->heightParameter = walking.HeightParameter();
  params->normalMovementController = walking.RuntimeAnimatorController();
  params->bodyHeight = bodyHeight;
  return params;
}

}  // namespace hv
