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
// uses the last checkpoint reached. A respawn swings the camera rig behind the
// character (0.25 s without damping), counts a warp in the user repository and opens
// moving; a teleport does neither. While a respawn or a teleport runs, further calls
// are dropped; the flag is cleared and the rig restored however the call ends. The
// warp count restarts at 0 with the next area change; the first respawn after it (the
// entry) puts the player on a place of its own around the point (SpreadPosition). Its
// maker injects it right after adding it (TemplateLifetimeScope). Main thread only.

#include "Base/AppService.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaScenePreProcesses.h"
#include "Core/World/Area/IPlayerCameraRig.h"
#include "Core/World/Gimmick/Contracts/ICharacterActor.h"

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
  // Templates are copied under spawn-point nodes; a copy registers through Construct.
  HV_CLONEABLE(PlayerSpawnPoint)

  // Keeps the spawner and registers with it.
  void Construct(IPlayerSpawner* playerSpawner);
  // Stores the address and the transform and turns that transform half a turn about the
  // vertical (its local y angle gains 180°, x and z stay); a "checkpoint" point leaves
  // the spawner's list.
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

class PlayerSpawner : public engine::Behaviour, public IPlayerSpawner, public engine::Injectable {
 public:
  static constexpr double RecenteringSeconds = 0.25;
  static constexpr float ArrivalTolerance = 0.5f;

  // Without a scene service (a bare test scene) no area change follows to reset the count.
  HV_INJECT(AppService<UserRepositorySlot>, AppService<InputSettingsRepository>,
            OptionalAppService<IAreaScenePreProcesses>)
  void Construct(UserRepositorySlot* users, InputSettingsRepository* input, IAreaScenePreProcesses* scenes);

  // The area scope's construct call: the local character's actor (a component), the
  // rig that follows it and the local avatar's pivot; the rig and the pivot may be none.
  void Constructor(ICharacterActor* actor, IPlayerCameraRig* cameraRig, engine::Transform* playerPivotTransform);
  // The local character's actor (a component).
  void SetCharacterActor(ICharacterActor* actor);

  void AddPlayerSpawnPoint(PlayerSpawnPoint* point) override;
  void RemovePlayerSpawnPoint(PlayerSpawnPoint* point) override;
  PlayerSpawnPoint* SearchSpawnPoint(std::string_view target) const override;
  engine::Task<void> Respawn(std::string target) override;
  engine::Task<void> Teleport(engine::Vector3 position, engine::Quaternion rotation) override;
  void SetLastCheckPoint(PlayerSpawnPoint* point) override { lastCheckPoint_ = engine::Ref<PlayerSpawnPoint>(point); }
  bool IsRespawning() const override { return isRespawning_; }

  // Where the player of account `userId` stands at a spawn point: a place of its own on
  // a ring 1 m around it (the id picks where on the ring, the same at every launch), so
  // that players arriving together do not stand in one another. A place with a wall between it and the point,
  // with no ground near the point's height, on a ground of its own that hears contacts,
  // or touching a trigger or solid the point does not, is passed over; with none left,
  // or id 0, the point itself. `ignore` (the character) is no wall.
  static constexpr float SpreadRadius = 1.f;
  static engine::Vector3 SpreadPosition(engine::Vector3 spawn, std::uint32_t userId, const engine::SceneObject* ignore);

  PlayerSpawnPoint* LastCheckPoint() const { return lastCheckPoint_.Get(); }
  // The user repository's warp count (0 without a user).
  int WarpCount() const;
  size_t SpawnPointCount() const { return cachePlayerSpawnPoints_.size(); }

 private:
  ICharacterActor* Actor() const { return actorComponent_ ? actor_ : nullptr; }
  engine::Task<void> RecenterCamera();
  void ResetPivot();

  ICharacterActor* actor_ = nullptr;
  engine::Ref<engine::Component> actorComponent_;
  std::vector<engine::Ref<PlayerSpawnPoint>> cachePlayerSpawnPoints_;
  engine::Ref<PlayerSpawnPoint> lastCheckPoint_;
  IPlayerCameraRig* cameraRig_ = nullptr;
  engine::Ref<engine::Transform> playerPivotTransform_;
  UserRepositorySlot* users_ = nullptr;
  InputSettingsRepository* input_ = nullptr;
  bool isRespawning_ = false;
};

}  // namespace hv
