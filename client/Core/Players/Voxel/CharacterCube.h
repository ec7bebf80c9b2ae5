#pragma once
// CharacterCube: marks one voxel of a voxel character worn on an avatar, beside its
// trigger collider, so that a tap in a preview can pick that voxel (the cube
// customisation moves, turns or scales it). No data, no behaviour.

#include "engine/Scene/Component.h"

namespace hv {

class CharacterCube : public engine::Behaviour {
 public:
  CharacterCube() = default;
  CharacterCube(const CharacterCube& other) = default;
  HV_CLONEABLE(CharacterCube)
};

}  // namespace hv
