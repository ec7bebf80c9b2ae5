#pragma once
// PlayerSpawner: the spawn points of the loaded area and the placing of the local
// character on them. IPlayerSpawner is what warps and checkpoints call; PlayerSpawner
// is the area scene's component that keeps the points, searches them and teleports the
// local character's actor. PlayerSpawnPoint is one point.
//
//   auto* point = obj->AddComponent<hv::PlayerSpawnPoint>();
//   point->Construct(spawner);                          // registers with the spawner
//   point->SetSpawnPoint("gate-a", node->transform());  // turns the node half a turn
//   auto respawn = spawner->Respawn("gate-a");
//   co_await respawn;
//
// A target that matches no point falls back to the last "default" point; "checkpoint"
// uses the last checkpoint reached. While a respawn or a teleport runs, further calls
// are dropped; the flag is cleared however the call ends. Main thread only.

#include "Core/Gimmick/Contracts/ICharacterActor.h"

#include "engine/Async/Task.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace hv {

class PlayerSpawnPoint;

class IPlayerSpawner {
 public:
  static constexpr std::string_view DefaultSpawnPointAddress = "default";
  static constexpr std::string_view CheckPointKeyword = "checkpoint";

  virtual ~IPlayerSpawner() = default;
  virtual void AddPlayerSpawnPoint(PlayerSpawnPoint* point) = 0;
  virtual void RemovePlayerSpawnPoint(PlayerSpawnPoint* point) = 0;
  virtual PlayerSpawnPoint* SearchSpawnPoint(std::string_view target) const = 0;
  // Places the local character at the spawn point found for `target`.
  virtual engine::Task<void> Respawn(std::string target) = 0;
  virtual engine::Task<void> Teleport(engine::Vector3 position, engine::Quaternion rotation) = 0;
  virtual void SetLastCheckPoint(PlayerSpawnPoint* point) = 0;
  virtual bool IsRespawning() const = 0;
};

class PlayerSpawnPoint : public engine::Behaviour {
 public:
  // Keeps the spawner and registers with it.
  void Construct(IPlayerSpawner* playerSpawner);
  // Stores the address and the transform and turns that transform half a turn about its
  // local vertical axis; a "checkpoint" point leaves the spawner's list.
  void SetSpawnPoint(std::string address, engine::Transform& newSpawnPoint);

  const std::string& SpawnPointAddress() const { return spawnPointAddress_; }
  // Where the character is placed; none when the transform's object is gone.
  engine::Transform* SpawnPoint() const { return spawnPoint_.Get(); }

 protected:
  void OnDestroy() override;

 private:
  std::string spawnPointAddress_;
  IPlayerSpawner* Spawner() const;

  engine::Ref<engine::Transform> spawnPoint_;
  IPlayerSpawner* playerSpawner_ = nullptr;
  // A spawner that is a component may go first (the area scene ends): then it is none.
  engine::Ref<engine::Component> spawnerComponent_;
  bool spawnerIsComponent_ = false;
};

class PlayerSpawner : public engine::Behaviour, public IPlayerSpawner {
 public:
  // The local character's actor (a component).
  void SetCharacterActor(ICharacterActor* actor);

  void AddPlayerSpawnPoint(PlayerSpawnPoint* point) override;
  void RemovePlayerSpawnPoint(PlayerSpawnPoint* point) override;
  PlayerSpawnPoint* SearchSpawnPoint(std::string_view target) const override;
  engine::Task<void> Respawn(std::string target) override;
  engine::Task<void> Teleport(engine::Vector3 position, engine::Quaternion rotation) override;
  void SetLastCheckPoint(PlayerSpawnPoint* point) override { lastCheckPoint_ = engine::Ref<PlayerSpawnPoint>(point); }
  bool IsRespawning() const override { return isRespawning_; }

  PlayerSpawnPoint* LastCheckPoint() const { return lastCheckPoint_.Get(); }
  int WarpCount() const { return warpCount_; }
  size_t SpawnPointCount() const { return cachePlayerSpawnPoints_.size(); }

 private:
  ICharacterActor* Actor() const { return actorComponent_ ? actor_ : nullptr; }

  ICharacterActor* actor_ = nullptr;
  engine::Ref<engine::Component> actorComponent_;
  std::vector<engine::Ref<PlayerSpawnPoint>> cachePlayerSpawnPoints_;
  engine::Ref<PlayerSpawnPoint> lastCheckPoint_;
  bool isRespawning_ = false;
  int warpCount_ = 0;
};

}  // namespace hv
