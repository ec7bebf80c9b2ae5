#pragma once
// DoorGimmick: a door that slides, turns or vanishes. Without a switch it opens when
// the local character touches it and closes only by auto-close (3 s after opening);
// with a switch it opens and closes with the switch. A turning door without a switch
// is a push door on a hinge instead, which the character opens by walking into it.
//
//   auto* door = node->AddComponent<hv::DoorGimmick>();
//   door->SetType("move_x-reverse"); door->SetDistance(2); door->SetAutoClose(true);
//   door->SetTag("gate");
//   door->Init();
//
// Opening takes 2 s, closing 0.5 s. Main thread only.

#include "Core/Records/Area/ExtraOptions.h"
#include "Core/World/Gimmick/Switch/SwitchGimmickBase.h"

#include "engine/Math/Vector3.h"

#include <cstdint>
#include <string_view>

namespace hv {

class DoorGimmick : public SwitchGimmickBase {
 public:
  using DoorType = ExtraOptions::Door::DoorType;
  static constexpr float AutoCloseInterval = 3.0f;
  static constexpr float MoveTime = 2.0f;
  static constexpr float CloseTime = 0.5f;

  /* SETTINGS */
  void SetType(std::string_view text) { doorType_ = ExtraOptions::Door::ToEnum(text); }
  DoorType Type() const { return doorType_; }
  void SetAutoClose(bool on) { autoClose_ = on; }
  void SetDistance(float metres) { distance_ = metres; }
  void SetAngle(int32_t degrees) { angle_ = degrees; }

  void Init();
  bool IsRotate() const { return doorType_ == DoorType::RotateRight || doorType_ == DoorType::RotateLeft; }
  // Touch opens the door: not while it moves, when open, when switch-linked, or turning.
  bool EnableDoor() const;

  /* STATE */
  bool IsOpen() const { return isOpen_; }
  bool IsPushDoor() const { return isPushDoor_; }
  // The hinge of a push door: limits in degrees about the local vertical axis.
  struct Hinge {
    float minAngle = 0.f;
    float maxAngle = 0.f;
    bool useSpring = false;
    float spring = 0.f;
    float damper = 0.f;
    float targetPosition = 0.f;
    float mass = 0.f;
  };
  Hinge LimitsSettings() const;

 protected:
  using SwitchGimmickBase::ProcessEnterAction;
  void ProcessEnterAction(ICharacterActor& actor) override;
  void SetupAnimation() override;
  void SetupOffAnimation() override;

 private:
  engine::Vector3 SlideDirection() const;
  bool IsSlide() const { return static_cast<int32_t>(doorType_) <= static_cast<int32_t>(DoorType::MoveZ_Reverse); }
  void OnOpened();
  engine::Task<void> AutoCloseAsync();
  std::shared_ptr<engine::Tween> CloseTween();

  DoorType doorType_ = DoorType::None;
  bool autoClose_ = false;
  float distance_ = 0.f;
  int32_t angle_ = 0;
  bool isOpen_ = false;
  bool isPushDoor_ = false;
  engine::Vector3 defaultLocalPosition_;
  engine::Vector3 defaultLocalRotation_;
};

}  // namespace hv
