#pragma once
// ILocalPlayerAvatar: what the local player and its senders need of the local avatar's
// customisation: the pivot whose pose is the player's movement, and the avatar's
// scale. The local customisation implements it; tests put a small fake on the player.
//
//   if (auto* pivot = avatar->PlayerPivotTransform()) Sample(pivot->position());
//   avatar->UpdateScale(2.f);

namespace engine {
class Transform;
}

namespace hv {

class ILocalPlayerAvatar {
 public:
  virtual ~ILocalPlayerAvatar() = default;
  // The avatar's pivot; none before the avatar has one.
  virtual engine::Transform* PlayerPivotTransform() const = 0;
  virtual void UpdateScale(float size) = 0;
};

}  // namespace hv
