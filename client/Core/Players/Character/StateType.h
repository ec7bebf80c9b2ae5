#pragma once
// StateType: which kind of state a character is in, as its states set it and as the
// room records carry it (the numbers are on the wire).

#include <cstdint>

namespace hv {

enum class StateType : int32_t {
  None = 0,
  Dash = 1,
  JetPack = 2,
  LadderClimbinng = 3,  // spelled so on the wire
  LedgeHanging = 4,
  NormalMovement = 5,
  RopeClimbing = 6,
  WallSlide = 7,
  Attack = 8,
  Dead = 9,
  KnockBack = 10,
  Meditation = 11,
  Dancing = 12,
  Emote = 13,
  SitInChair = 14,
  VRSitInChair = 15,
};

}  // namespace hv
