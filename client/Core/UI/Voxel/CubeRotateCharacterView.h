#pragma once
// CubeRotateCharacterView: the cube dialog's rotating preview: the shop's preview of a
// stand-alone avatar (one finger orbits, two fingers pan, a pinch zooms; the player is
// moved to playerPosition at start and kept at a world scale of 1 under a scaled
// window), orbiting a character at 0.57 of its height while IsCharacter is set, else a
// fixed point 0.8 above the previewed player, where a cube preview stands.
//
//   auto* rotate = image->AddComponent<hv::CubeRotateCharacterView>();
//   rotate->SetParts({pivot, camera, imageRect, nullptr});
//   rotate->SetPlayer(&avatar->transform(), avatar->Customize());
//
// Main thread only.

#include "Core/UI/Customize/CustomizeRotateCharacterView.h"

#include "engine/Scene/Ref.h"

namespace hv {

class CubeRotateCharacterView : public ShopRotateCharacterView {
 public:
  static constexpr engine::Vector3 kCubePivot{0.f, 0.8f, 0.f};

  CubeRotateCharacterView() = default;
  CubeRotateCharacterView(const CubeRotateCharacterView& other)
      : ShopRotateCharacterView(other), IsCharacter(other.IsCharacter) {}
  HV_CLONEABLE(CubeRotateCharacterView)

  bool IsCharacter = false;

  // The base's parts; the pivot is also kept here for the cube orbit.
  void SetParts(const Parts& parts) {
    cameraPivot_ = parts.cameraPivot;
    ShopRotateCharacterView::SetParts(parts);
  }
  void SetCameraPivotTransform() override;

 private:
  engine::Ref<engine::Transform> cameraPivot_;
};

}  // namespace hv
