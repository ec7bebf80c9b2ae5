/*
 * Keeps a list of weak references to spawn points, picks one by address and moves the local
 * character's actor there. A point registers itself in Construct, gets its address and transform
 * in SetSpawnPoint, and takes itself out again when destroyed. Respawn resolves a target to a
 * point, while Teleport takes a pose directly. Both share isRespawning_, so either one running
 * makes the other return at once without moving the actor.
 */
#include "Core/Service/Player/PlayerSpawner.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"

#include <algorithm>
#include <cmath>

namespace hv {

void PlayerSpawnPoint::Construct(IPlayerSpawner* playerSpawner) {
  playerSpawner_ = playerSpawner;
  auto* component = dynamic_cast<engine::Component*>(playerSpawner);
  // An empty reference alone can't tell a destroyed component from a spawner that never was one;
  // Spawner() needs this flag to decide whether the raw pointer may still be used.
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
  // A character placed here faces away from the node's forward.
  newSpawnPoint.SetLocalRotation(newSpawnPoint.localRotation() * engine::Quaternion::Euler({0, 180, 0}));
  // Off the list, a checkpoint can be found only through SetLastCheckPoint, not by its address.
  if (spawnPointAddress_ == IPlayerSpawner::CheckPointKeyword && Spawner()) Spawner()->RemovePlayerSpawnPoint(this);
}

void PlayerSpawnPoint::OnDestroy() {
  if (Spawner()) Spawner()->RemovePlayerSpawnPoint(this);
  playerSpawner_ = nullptr;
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
  // An unlisted point is no error: a checkpoint that already left the list asks again in
  // OnDestroy.
  if (it != cachePlayerSpawnPoints_.end()) cachePlayerSpawnPoints_.erase(it);
}

PlayerSpawnPoint* PlayerSpawner::SearchSpawnPoint(std::string_view target) const {
  // Before a checkpoint is reached, or once it is destroyed, the keyword falls through to the
  // search below.
  if (target == CheckPointKeyword && lastCheckPoint_) return lastCheckPoint_.Get();
  PlayerSpawnPoint* candidate = nullptr;
  for (const auto& ref : cachePlayerSpawnPoints_) {
    PlayerSpawnPoint* point = ref.Get();
    if (!point) continue;
    // The candidate is overwritten at each default point, so a fallback gets the last one, but
    // asking for "default" itself returns the first.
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
      // Let the kit settle the character before anyone reads its pose.
      auto settle = engine::NextFrame(DestroyToken());
      co_await settle;
      // Reached only when a teleport was made and the settling wait ended without an exception;
      // Teleport doesn't count here.
      ++warpCount_;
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
            // Without this exit the wait would go on to read an actor that is gone.
            if (!Actor()) return true;
            const engine::Vector3 p = Actor()->ActorObject().transform().position();
            // Height is ignored, so a character that drops after landing still counts as arrived.
            // For a target x of 10, 10.4 passes and 10.5 does not.
            return std::fabs(p.x - position.x) < 0.5f && std::fabs(p.z - position.z) < 0.5f;
          },
          DestroyToken());
      co_await arrived;
    }
  } catch (...) {
    isRespawning_ = false;
    throw;
  }
  isRespawning_ = false;
}

}  // namespace hv
