/*
 * Decides a minion's next velocity, facing and wish to attack from its pose and team, and moves
 * nothing itself. GetNextMove tries its choices in order and returns at the first that applies: a
 * facility met by a short ray, the opponent found by NearestOpponent, then the fixed target.
 * Positions are read afresh on each call, so no decision carries over to the next step.
 */
#include "Core/Games/Raid/Minion/MinionBrain.h"

#include "Core/Records/User/UserData.h"
#include "Core/World/Gimmick/Contracts/ICharacterActor.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Room/Socket/IOnlineUsersManager.h"
#include "Core/QuarryKnights/Fortress/Facility.h"

#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "engine/Scene/Layers.h"
#include "engine/Scene/SceneObject.h"

#include <limits>

namespace hv {

namespace {

// A player without a team compares as having an empty team name, so it opposes a named team but
// not another teamless side.
bool OtherTeam(const std::optional<std::string>& theirs, const std::string& ours) {
  return theirs.value_or(std::string()) != ours;
}

}  // namespace

engine::Vector3 FlatDirection(engine::Vector3 from, engine::Vector3 to) {
  engine::Vector3 d = to - from;
  d.y = 0;
  return d.normalized();
}

MinionBrain::MinionBrain(float moveSpeed, float searchDistance, float attackDistance, const IOnlineUsersManager* users,
                         ICharacterActor* localActor, engine::Transform* target, const UserRepositorySlot* user)
    : moveSpeed_(moveSpeed),
      searchDistance_(searchDistance),
      attackDistance_(attackDistance),
      users_(users),
      localActor_(localActor),
      user_(user),
      target_(target) {}

bool MinionBrain::FacilityAhead(const MinionPose& pose) const {
  const uint32_t mask =
      engine::Layers::GetMask({"Default", "StaffOnly", "Ignore Camera Collider", "One Way Platform"});
  engine::RayHit hit;
  // Starts 0.1 above the pose's position and reaches 1 unit ahead. Triggers count as hits, and
  // just the one hit returned is examined.
  const engine::Ray ray(pose.position + engine::Vector3::Up() * 0.1f, pose.forward.normalized());
  if (!engine::Physics::CastRay(ray, 1.0f, &hit, static_cast<int>(mask), engine::QueryTriggers::Collide)) return false;
  if (hit.collider == nullptr) return false;
  // The collider may sit on a child object, so the facility is looked up through the parents; a
  // broken one no longer holds the minion up.
  auto* facility = hit.collider->object().GetComponentInParent<Facility>();
  return facility != nullptr && !facility->IsBroken();
}

std::optional<std::pair<engine::Vector3, float>> MinionBrain::NearestOpponent(engine::Vector3 from,
                                                                             const std::string& teamId) const {
  float best = std::numeric_limits<float>::max();
  std::optional<engine::Vector3> at;
  if (users_ != nullptr) {
    for (const IOnlinePlayer* player : users_->OnlinePlayers()) {
      if (player == nullptr) continue;
      const IReaderUserData* data = player->PlayerUserData();
      // Only a known teammate is skipped: a player without user data still counts as an opponent.
      if (data != nullptr && !OtherTeam(data->TeamId(), teamId)) continue;
      const engine::Vector3 p = player->AvatarPosition();
      const float d = engine::Vector3::Distance(from, p);
      if (d < best) {
        best = d;
        at = p;
      }
    }
  }
  if (localActor_ != nullptr) {
    auto repository = user_ ? user_->current : nullptr;
    auto user = repository ? repository->UserData() : nullptr;
    // As with remote players, a local player whose user data cannot be read counts as an opponent.
    // On equal distance the remote player found earlier is kept, since the comparison below is
    // strict.
    if (!user || OtherTeam(user->TeamId(), teamId)) {
      const engine::Vector3 p = localActor_->ActorObject().transform().position();
      const float d = engine::Vector3::Distance(from, p);
      if (d < best) {
        best = d;
        at = p;
      }
    }
  }
  if (!at) return std::nullopt;
  return std::make_pair(*at, best);
}

MinionMove MinionBrain::GetNextMove(const MinionPose& pose, const std::string& teamId) const {
  if (FacilityAhead(pose)) return {engine::Vector3::Zero(), pose.rotation, true};

  // An opponent at exactly the search distance is passed over in favour of the target.
  if (auto opponent = NearestOpponent(pose.position, teamId); opponent && opponent->second < searchDistance_) {
    const engine::Vector3 direction = FlatDirection(pose.position, opponent->first);
    // An opponent straight above or below leaves no horizontal direction to look along, so the
    // current facing is kept.
    const engine::Quaternion look =
        direction == engine::Vector3::Zero() ? pose.rotation : engine::Quaternion::LookRotation(direction);
    if (opponent->second <= attackDistance_) return {engine::Vector3::Zero(), look, true};
    return {direction * moveSpeed_, look, false};
  }

  engine::Transform* target = target_.Get();
  // The target may be none or already gone; the minion then stands still without attacking.
  if (target == nullptr) return {engine::Vector3::Zero(), pose.rotation, false};
  const engine::Vector3 goal = target->position();
  // Height is left out here, unlike in the opponent's distance: with an attack distance of 2, a
  // target 3 units overhead gives h = 0 and is attacked, while an opponent 3 units overhead is out
  // of reach.
  const float h = engine::Vector3(goal.x - pose.position.x, 0, goal.z - pose.position.z).magnitude();
  const engine::Vector3 direction = FlatDirection(pose.position, goal);
  const engine::Quaternion look =
      direction == engine::Vector3::Zero() ? pose.rotation : engine::Quaternion::LookRotation(direction);
  if (h < attackDistance_) return {engine::Vector3::Zero(), look, true};
  return {direction * moveSpeed_, look, false};
}

}  // namespace hv
