#pragma once
// CubeRotateCharacterView: the cube dialog's rotating preview: one finger orbits (the
// vertical turn clamped to ±90°), two fingers pan, a pinch zooms (0.5 to 5). It orbits
// a character at 0.57 of its height while IsCharacter is set, else a fixed point 0.8
// above the previewed player, where a cube preview stands. The player is moved to
// playerPosition at start and kept at a world scale of 1 under a scaled window.
//
//   auto* rotate = image->AddComponent<hv::CubeRotateCharacterView>();
//   rotate->SetParts({pivot, camera, imageRect, nullptr});
//   rotate->SetPlayer(&avatar->transform(), avatar->Customize());
//
// Main thread only.

#include "Core/UI/Customize/RotateCharacterViewBase.h"

#include "engine/Scene/Ref.h"

namespace hv {

class CubeRotateCharacterView : public RotateCharacterViewBase {
 public:
  static constexpr engine::Vector3 kCubePivot{0.f, 0.8f, 0.f};

  CubeRotateCharacterView() = default;
  CubeRotateCharacterView(const CubeRotateCharacterView& other)
      : RotateCharacterViewBase(other),
        playerPosition(other.playerPosition),
        CanUpdate(other.CanUpdate),
        IsCharacter(other.IsCharacter) {}
  HV_CLONEABLE(CubeRotateCharacterView)

  engine::Vector3 playerPosition{0.f, 500.f, 0.f};
  bool CanUpdate = true;
  bool IsCharacter = false;

  // The base's parts; the pivot is also kept here for the cube orbit.
  void SetParts(const Parts& parts) {
    cameraPivot_ = parts.cameraPivot;
    RotateCharacterViewBase::SetParts(parts);
  }
  void SetPlayer(engine::Transform* playerTransform, PlayerCustomize* playerCustomize);
  engine::Transform* PlayerTransform() const override { return playerTransform_.Get(); }
  PlayerCustomize* Customize() const override { return playerCustomize_.Get(); }
  void SetCameraPivotTransform() override;

 protected:
  void StartStep() override;
  void FrameStep() override;

 private:
  engine::Ref<engine::Transform> cameraPivot_;
  engine::Ref<engine::Transform> playerTransform_;
  engine::Ref<PlayerCustomize> playerCustomize_;
};

}  // namespace hv
