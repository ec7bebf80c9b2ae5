/*
 * Samples the avatar's pose and the actor's velocity each frame and hands a changed sample, as
 * text, to the sender. Construct stores the sources, Pivot guards the avatar's lifetime, and
 * OnUpdate compares, stores and encodes. The stored sample is the last one that differed, not the
 * last frame's, so slow drift adds up until it passes a threshold.
 */
#include "Core/Players/Local/LocalPlayerMoveSender.h"

#include "Core/Records/Player/SyncPlayerMoveData.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Local/LocalPlayerSendTime.h"
#include "Core/Room/Socket/WSClientSender.h"

namespace hv {

void LocalPlayerMoveSender::Construct(WSClientSender* wsClientSender, engine::CharacterActor* characterActor,
                                      ILocalPlayerAvatar* localPlayerCustomize, UserRepositorySlot* users,
                                      DeferredAppService<IRoomChannel> room) {
  wsClientSender_ = wsClientSender;
  users_ = users;
  room_ = room;
  characterActor_ = engine::Ref<engine::CharacterActor>(characterActor);
  avatar_ = localPlayerCustomize;
  // An interface pointer cannot tell when its object is destroyed. If the avatar is also a
  // component, a Ref to that side can, and Pivot asks it before each call.
  auto* component = dynamic_cast<engine::Component*>(localPlayerCustomize);
  avatarIsComponent_ = component != nullptr;
  avatarComponent_ = engine::Ref<engine::Component>(component);
}

engine::Transform* LocalPlayerMoveSender::Pivot() const {
  if (!avatar_ || (avatarIsComponent_ && !avatarComponent_)) return nullptr;
  return avatar_->PlayerPivotTransform();
}

void LocalPlayerMoveSender::OnUpdate() {
  engine::Transform* pivot = Pivot();
  auto* actor = characterActor_.Get();
  if (!pivot || !actor || !wsClientSender_) return;
  const engine::Vector3 position = pivot->position();
  const engine::Quaternion rotation = pivot->rotation();
  const engine::Vector3 velocity = actor->velocity();
  // All three must hold to skip the frame. The squared limit is a distance of about 0.00001 units,
  // and a dot above 0.999999 is a turn under about 0.16 degrees. The stored rotation starts as all
  // zeros, whose dot with a finite rotation is 0, so the first sample counts as changed.
  if ((position - currentPosition_).squaredLength() < kSamePositionSqr &&
      engine::Quaternion::Dot(rotation, currentRotation_) > kSameRotationDot &&
      (velocity - currentVelocity_).squaredLength() < kSamePositionSqr) {
    return;
  }
  // Stored before encoding, so a finite pose too far out to encode is not tried again until it
  // changes.
  currentPosition_ = position;
  currentRotation_ = rotation;
  currentVelocity_ = velocity;
  auto user = users_ ? users_->current : nullptr;
  auto move = SyncPlayerMoveDataExtension::ConvertTo(position, velocity, rotation, user ? user->WarpCount() : 0,
                                                      LocalPlayerServerNowMs(*room_.Get()));
  // None for a pose that is not finite or too far out to encode: nothing to tell.
  if (move) wsClientSender_->SetMoveData(move->ToString());
}

}  // namespace hv
