#pragma once
// MinionBrain: what a raid minion does next, asked every movement step by the client
// that simulates it. It stops and attacks a fortress facility standing right in front
// of it, else walks to the nearest opponent (a remote player or the local player of
// another team) within its search distance and attacks it once in reach, else walks to
// its target, attacking on arrival. One brain per minion life.
//
//   hv::MinionBrain brain(speed, search, attack, users, localActor, target);
//   hv::MinionMove next = brain.GetNextMove(pose, "EnemyAI");
//   body->SetPlanarVelocity(next.planarVelocity);
//
// Main thread only.

#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

#include <optional>
#include <string>

namespace hv {

class ICharacterActor;
class IOnlineUsersManager;
class UserRepositorySlot;

struct MinionPose {
  engine::Vector3 position;
  engine::Vector3 forward{0, 0, 1};
  engine::Quaternion rotation = engine::Quaternion::Identity();
};

struct MinionMove {
  engine::Vector3 planarVelocity;
  engine::Quaternion rotation = engine::Quaternion::Identity();
  bool attack = false;
};

class MinionBrain {
 public:
  // `users`, `localActor`, `target` and `user` (the local user's slot, for its team) may be none.
  MinionBrain(float moveSpeed, float searchDistance, float attackDistance, const IOnlineUsersManager* users,
              ICharacterActor* localActor, engine::Transform* target, const UserRepositorySlot* user = nullptr);

  MinionMove GetNextMove(const MinionPose& pose, const std::string& teamId) const;

  float MoveSpeed() const { return moveSpeed_; }
  float SearchDistance() const { return searchDistance_; }
  float AttackDistance() const { return attackDistance_; }
  bool HasTarget() const { return target_.Get() != nullptr; }

  // The nearest opponent's position and its straight distance; none when nobody is of
  // another team.
  std::optional<std::pair<engine::Vector3, float>> NearestOpponent(engine::Vector3 from,
                                                                   const std::string& teamId) const;

 private:
  bool FacilityAhead(const MinionPose& pose) const;

  float moveSpeed_;
  float searchDistance_;
  float attackDistance_;
  const IOnlineUsersManager* users_;
  ICharacterActor* localActor_;
  const UserRepositorySlot* user_;
  engine::Ref<engine::Transform> target_;
};

// The horizontal direction from `from` to `to`, normalised; zero when 1e-5 or shorter.
engine::Vector3 FlatDirection(engine::Vector3 from, engine::Vector3 to);

}  // namespace hv
