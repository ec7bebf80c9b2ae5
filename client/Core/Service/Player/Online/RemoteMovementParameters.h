#pragma once
// RemoteMovementParameters: what the remote players' replays take from the walking state
// of the local character: the animator parameter names they drive and the controller
// a remote avatar starts with. The online player's scope hands one shared set to every
// replay of a player.
//
//   auto params = std::make_shared<hv::RemoteMovementParameters>();
//   params->normalMovementController = walkController;
//
// Plain value.

#include "engine/Animation/AnimatorController.h"

#include <memory>
#include <string>

namespace hv {

struct RemoteMovementParameters {
  std::string planarSpeedParameter = "PlanarSpeed";
  std::string groundedParameter = "Grounded";
  std::string stableParameter = "Stable";
  std::string heightParameter = "Height";
  // The controller of walking and kunai throws; none leaves the animator's own.
  std::shared_ptr<engine::AnimatorController> normalMovementController;
  // The character body's height, written to `heightParameter` when a controller is installed.
  float bodyHeight = 1.6f;
};

}  // namespace hv
