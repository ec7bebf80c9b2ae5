#pragma once
// ICharacterMaterialController: what the ground under a character and the volume it
// is in do to its movement (ice, mud, water). A component in the character's branch
// implements it; without one every multiplier is 1.
//
//   class Ice : public engine::Component, public hv::ICharacterMaterialController { ... };
//
// Main thread only.

namespace hv {

struct CharacterSurfaceMultipliers {
  float speedMultiplier = 1;
  float accelerationMultiplier = 1;
  float decelerationMultiplier = 1;
};

struct CharacterVolumeMultipliers {
  float speedMultiplier = 1;
  float accelerationMultiplier = 1;
  float decelerationMultiplier = 1;
  float gravityAscendingMultiplier = 1;
  float gravityDescendingMultiplier = 1;
};

class ICharacterMaterialController {
 public:
  virtual ~ICharacterMaterialController() = default;
  virtual CharacterSurfaceMultipliers CurrentSurface() const = 0;
  virtual CharacterVolumeMultipliers CurrentVolume() const = 0;
};

}  // namespace hv
