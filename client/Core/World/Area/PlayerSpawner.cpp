#include "Core/World/Area/PlayerSpawner.h"


#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"

#include <algorithm>
#include <cmath>

namespace hv {

void PlayerSpawnPoint::Construct(IPlayerSpawner* playerSpawner) {
  playerSpawner_ = playerSpawner;
  auto* component = dynamic_cast<engine::Component*>(playerSpawner);
  spawnerIsComponent_ = component != nullptr;
  spawnerComponent_ = engine::Ref<engine::Component>(component);
  if (playerSpawner_) playerSpawner_->AddPlayerSpawnPoint(this);
}

IPlayerSpawner* PlayerSpawnPoint::Spawner() const {
  if (spawnerIsComponent_ && !spawnerComponent_) return nullptr;
  return playerSpawner_;
}

void PlayerSpawnPoint::SetSpawnPoint(std::string address, engine::Transform& newSpawnPoint) {
  spawnPointAddress_ = std::move(address);
  spawnPoint_ = engine::Ref<engine::Transform>(&newSpawnPoint);
  // A character placed here faces away from the node's forward. Yaw is applied last
  // (Z, X, then Y), so turning first keeps the node's tilt: only its y angle gains 180°.
  newSpawnPoint.SetLocalRotation(engine::Quaternion::Euler({0, 180, 0}) * newSpawnPoint.localRotation());
  if (spawnPointAddress_ == IPlayerSpawner::CheckPointKeyword && Spawner()) Spawner()->RemovePlayerSpawnPoint(this);
}

void PlayerSpawnPoint::OnDestroy() {
  if (Spawner()) Spawner()->RemovePlayerSpawnPoint(this);
  playerSpawner_ = nullptr;
}

void PlayerSpawner::Constructor(ICharacterActor* actor, IPlayerCameraRig* cameraRig,
                                engine::Transform* playerPivotTransform) {
  SetCharacterActor(actor);
  cameraRig_ = cameraRig;
  playerPivotTransform_ = engine::Ref<engine::Transform>(playerPivotTransform);
}

namespace {

engine::Task<void> ResetWarpCount(UserRepositorySlot* users) {
  if (auto user = users->current) user->SetWarpCount(0);
  co_return;
}

}  // namespace

void PlayerSpawner::Construct(UserRepositorySlot* users, InputSettingsRepository* input,
                              IAreaScenePreProcesses* scenes) {
  users_ = users;
  input_ = input;
  // The slot is the locator's and outlives the pre-process.
  if (scenes) scenes->AddPreProcess([users] { return ResetWarpCount(users); });
}

int PlayerSpawner::WarpCount() const {
  auto user = users_->current;
  return user ? user->WarpCount() : 0;
}

void PlayerSpawner::ResetPivot() {
  if (playerPivotTransform_) playerPivotTransform_->SetLocalRotation(engine::Quaternion::Identity());
}

engine::Task<void> PlayerSpawner::RecenterCamera() {
  IPlayerCameraRig* rig = cameraRig_;
  if (!rig) co_return;
  const float waitTime = rig->RecenteringWaitTime();
  const float recenteringTime = rig->RecenteringTime();
  const engine::Vector3 damping = rig->OrbitDamping(1);
  rig->SetHeadingRecentering(true);
  rig->SetRecenteringWaitTime(0);
  rig->SetRecenteringTime(0);
  for (int orbit = 0; orbit < IPlayerCameraRig::OrbitCount; ++orbit) rig->SetOrbitDamping(orbit, {});
  auto restore = [&] {
    rig->SetHeadingRecentering(false);
    rig->SetRecenteringWaitTime(waitTime);
    rig->SetRecenteringTime(recenteringTime);
    for (int orbit = 0; orbit < IPlayerCameraRig::OrbitCount; ++orbit) rig->SetOrbitDamping(orbit, damping);
  };
  try {
    auto wait = engine::DelaySeconds(RecenteringSeconds, DestroyToken());
    co_await wait;
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void PlayerSpawner::SetCharacterActor(ICharacterActor* actor) {
  auto* component = dynamic_cast<engine::Component*>(actor);
  if (actor && !component) throw engine::ArgumentException("The character actor must be a component");
  actor_ = actor;
  actorComponent_ = engine::Ref<engine::Component>(component);
}

void PlayerSpawner::AddPlayerSpawnPoint(PlayerSpawnPoint* point) {
  if (point) cachePlayerSpawnPoints_.emplace_back(point);
}

void PlayerSpawner::RemovePlayerSpawnPoint(PlayerSpawnPoint* point) {
  auto it = std::find_if(cachePlayerSpawnPoints_.begin(), cachePlayerSpawnPoints_.end(),
                         [&](const engine::Ref<PlayerSpawnPoint>& r) { return r == point; });
  if (it != cachePlayerSpawnPoints_.end()) cachePlayerSpawnPoints_.erase(it);
}

PlayerSpawnPoint* PlayerSpawner::SearchSpawnPoint(std::string_view target) const {
  if (target == CheckPointKeyword && lastCheckPoint_) return lastCheckPoint_.Get();
  PlayerSpawnPoint* candidate = nullptr;
  for (const auto& ref : cachePlayerSpawnPoints_) {
    PlayerSpawnPoint* point = ref.Get();
    if (!point) continue;
    if (point->SpawnPointAddress() == DefaultSpawnPointAddress) candidate = point;
    if (point->SpawnPointAddress() == target) return point;
  }
  return candidate;
}

engine::Task<void> PlayerSpawner::Respawn(std::string target) {
  if (isRespawning_) co_return;
  isRespawning_ = true;
  try {
    PlayerSpawnPoint* point = SearchSpawnPoint(target);
    engine::Transform* at = point ? point->SpawnPoint() : nullptr;
    if (at && Actor()) {
      Actor()->Teleport(at->position(), at->rotation());
      ResetPivot();
      auto recenter = RecenterCamera();
      co_await recenter;
      if (auto user = users_->current) user->SetWarpCount(user->WarpCount() + 1);
      input_->ForceSetMovable();
    }
  } catch (...) {
    isRespawning_ = false;
    throw;
  }
  isRespawning_ = false;
}

engine::Task<void> PlayerSpawner::Teleport(engine::Vector3 position, engine::Quaternion rotation) {
  if (isRespawning_) co_return;
  isRespawning_ = true;
  try {
    if (Actor()) {
      Actor()->Teleport(position, rotation);
      auto arrived = engine::WaitUntil(
          [this, position] {
            if (!Actor()) return true;
            const engine::Vector3 p = Actor()->ActorObject().transform().position();
            return std::fabs(p.x - position.x) < ArrivalTolerance && std::fabs(p.z - position.z) < ArrivalTolerance;
          },
          DestroyToken());
      co_await arrived;
    }
    ResetPivot();
  } catch (...) {
    isRespawning_ = false;
    throw;
  }
  isRespawning_ = false;
}

}  // namespace hv
