#pragma once
// RecordingPlayerSpawner: an IPlayerSpawner for tests that keeps the targets of its
// respawns in order; with `fail` set a respawn throws as one without a spawn point would.
//
//   auto* spawner = engine::SceneObject::Create("Spawner")->AddComponent<hv::testing::RecordingPlayerSpawner>();
//   ...
//   EXPECT_EQ(spawner->targets, (std::vector<std::string>{"default"}));

#include "Core/World/Area/PlayerSpawner.h"

#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hv::testing {

class RecordingPlayerSpawner : public engine::Behaviour, public IPlayerSpawner {
 public:
  void AddPlayerSpawnPoint(PlayerSpawnPoint*) override {}
  void RemovePlayerSpawnPoint(PlayerSpawnPoint*) override {}
  PlayerSpawnPoint* SearchSpawnPoint(std::string_view) const override { return nullptr; }
  engine::Task<void> Respawn(std::string target) override {
    targets.push_back(std::move(target));
    if (fail) throw std::runtime_error("no spawn point");
    co_return;
  }
  engine::Task<void> Teleport(engine::Vector3, engine::Quaternion) override { co_return; }
  void SetLastCheckPoint(PlayerSpawnPoint*) override {}
  bool IsRespawning() const override { return false; }

  std::vector<std::string> targets;
  bool fail = false;
};

}  // namespace hv::testing
