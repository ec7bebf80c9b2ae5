#pragma once
// FirstPersonCameraSettings: how fast the first-person look turns and whether its
// axes are inverted, one set per platform; the mobile set is the one in force.

namespace hv {

struct FirstPersonCameraSettingsImpl {
  float speed = 200.f;  // degrees per second per unit of input
  bool inversedY = false;
  bool inversedX = false;
};

struct FirstPersonCameraSettings {
  FirstPersonCameraSettingsImpl mobileSettings;
  FirstPersonCameraSettingsImpl pcSettings;
  FirstPersonCameraSettingsImpl webglSettings;

  const FirstPersonCameraSettingsImpl& Impl() const { return mobileSettings; }
  float Speed() const { return Impl().speed; }
  bool InversedX() const { return Impl().inversedX; }
  bool InversedY() const { return Impl().inversedY; }
};

}  // namespace hv
