#pragma once
// CheckPointGimmick: moves the respawn point. Initialize makes a spawn point (a copy of
// the spawn-point template) under the checkpoint with the address "checkpoint"; touching
// the checkpoint makes it the spawner's last checkpoint, so a respawn to "checkpoint"
// puts the character at the checkpoint touched last, turned half a turn.
//
//   auto* check = node->AddComponent<hv::CheckPointGimmick>();
//   check->SetSpawnPointTemplate(assets.playerSpawnPoint);
//   check->SetPlayerSpawner(spawner);
//   check->Initialize();
//
// Main thread only.

#include "Core/World/Gimmick/Contracts/CharacterDetector.h"
#include "Core/World/Gimmick/Contracts/IGimmick.h"

#include "engine/Scene/Ref.h"

namespace hv {

class IPlayerSpawner;
class PlayerSpawnPoint;

class CheckPointGimmick : public CharacterDetector, public IGimmick {
 public:
  // An object carrying a PlayerSpawnPoint; none makes a bare spawn point.
  void SetSpawnPointTemplate(const engine::SceneObject* spawnPointTemplate) { template_ = spawnPointTemplate; }
  void SetPlayerSpawner(IPlayerSpawner* playerSpawner) { playerSpawner_ = playerSpawner; }
  // Throws engine::InvalidOperationException without a spawner, or when the template has
  // no PlayerSpawnPoint.
  void Initialize();
  engine::Transform& Owner() override { return transform(); }
  PlayerSpawnPoint* SpawnPoint() const { return spawnPoint_.Get(); }

 protected:
  using CharacterDetector::ProcessEnterAction;
  void ProcessEnterAction(ICharacterActor& actor) override;

 private:
  engine::Ref<const engine::SceneObject> template_;
  IPlayerSpawner* playerSpawner_ = nullptr;
  engine::Ref<PlayerSpawnPoint> spawnPoint_;
};

}  // namespace hv
