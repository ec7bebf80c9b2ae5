#pragma once
// QuarryKnightsModel: the fortress game's jump to another world. JumpToOtherWorld
// publishes the world id on the jump stream; the game's root presenter (the world's
// notification actions) observes it and takes the player there. Pages, notifications and
// the battle help all jump through it. Main thread only.
//
//   hv::QuarryKnightsModel::JumpToOtherWorld("novim-bomb");
//   hv::QuarryKnightsModel::OnJumpToOtherWorld().Subscribe([](const std::string& id) { ... }).AddTo(this);

#include "engine/Reactive/Observable.h"

#include <string>

namespace hv {

class QuarryKnightsModel {
 public:
  QuarryKnightsModel() = delete;

  static void JumpToOtherWorld(const std::string& worldId);
  static engine::Observable<std::string> OnJumpToOtherWorld();
};

}  // namespace hv
