#pragma once
// FirstPersonLayers: the two render layers of the first-person set-up of a VRM avatar:
// "FirstPersonOnly" (the head-less copies, seen only in first-person view) and
// "ThirdPersonOnly" (the head, hidden from it). Named on free layers at first use,
// so that the avatar's set-up and the camera's mask agree.
//
//   int fp = hv::FirstPersonLayers::FirstPersonOnly();
//
// Main thread only (the layer table is the frame loop's).

#include <string_view>

namespace hv {

class FirstPersonLayers {
 public:
  FirstPersonLayers() = delete;
  static constexpr std::string_view kFirstPersonOnly = "FirstPersonOnly";
  static constexpr std::string_view kThirdPersonOnly = "ThirdPersonOnly";

  // Names both layers unless known; -1 only when no layer is free.
  static int FirstPersonOnly();
  static int ThirdPersonOnly();
};

}  // namespace hv
