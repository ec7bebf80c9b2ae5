#pragma once
// LocalPlayerMoveSender: the local player's movement. Every frame it compares the
// avatar pivot's position and rotation and the actor's velocity with the last sample;
// only when one of them changed is a new sample encoded and handed to the room
// channel, which keeps the latest text and sends it once at the next send tick. A
// player standing still sends nothing; one moving at most one Move per tick.
//
//   auto* move = player->AddComponent<hv::LocalPlayerMoveSender>();
//   move->Construct(sender, actor, avatar, users, room);   // the scope does this
//
// Main thread only.

#include "Core/Players/Local/ILocalPlayerAvatar.h"

#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Services/User/UserRepository.h"

#include "Base/AppService.h"

#include "Core/Room/Socket/IRoomChannel.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class LocalPlayerMoveSender : public engine::Behaviour, public engine::Injectable {
 public:
  // Positions and velocities closer than this (squared) count as unchanged.
  static constexpr float kSamePositionSqr = 9.9999994e-11f;
  // Rotations whose dot product is above this count as unchanged.
  static constexpr float kSameRotationDot = 0.999999f;

  // The room channel's clock stamps each record; the channel is found at the first one.
  HV_INJECT(WSClientSender, engine::CharacterActor, ILocalPlayerAvatar, AppService<UserRepositorySlot>,
            DeferredAppService<IRoomChannel>)
  void Construct(WSClientSender* wsClientSender, engine::CharacterActor* characterActor,
                 ILocalPlayerAvatar* localPlayerCustomize, UserRepositorySlot* users,
                 DeferredAppService<IRoomChannel> room);

  // The pivot of the avatar; none before the avatar has one.
  engine::Transform* Pivot() const;
  engine::Vector3 CurrentPosition() const { return currentPosition_; }
  engine::Quaternion CurrentRotation() const { return currentRotation_; }
  engine::Vector3 CurrentVelocity() const { return currentVelocity_; }

 protected:
  void OnUpdate() override;

 private:
  WSClientSender* wsClientSender_ = nullptr;
  UserRepositorySlot* users_ = nullptr;
  DeferredAppService<IRoomChannel> room_;
  engine::Ref<engine::CharacterActor> characterActor_;
  ILocalPlayerAvatar* avatar_ = nullptr;
  engine::Ref<engine::Component> avatarComponent_;
  bool avatarIsComponent_ = false;
  engine::Vector3 currentPosition_{0, 0, 0};
  engine::Quaternion currentRotation_{0, 0, 0, 0};
  engine::Vector3 currentVelocity_{0, 0, 0};
};

}  // namespace hv
