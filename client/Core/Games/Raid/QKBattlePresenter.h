#pragma once
// QKBattlePresenter: the fortress game's co-operative battle as the raid arena fights it.
// A battle page's start (QKBattleService) asks the game server for the stage
// (BattleStartRequest); each of the stage's enemy groups then enters `spawnTime` seconds
// after the start at the world's "MinionSpawn_<spawnPoint>", every enemy a minion of the
// team "EnemyAI" that this client simulates (it is the battle's host). When the player's
// castle falls the minions fade out; when every group has entered and none is left the
// stage is cleared. The world's "RaidTarget" is where the minions walk while no player
// is near.
//
//   battle->Construct(battles, summonHandler, [api](auto request, auto ct) {
//     return api->RequestAsync<proto::BattleStartResponse>(request, ct);
//   }, [] { return worldId; });
//   battle->SetWorld(&importer->Wrapper()->transform());   // once the area is imported
//
// One battle at a time: a start while one is fought is ignored. Main thread only.

#include "Core/Services/QuarryKnights/QKBattleService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Math/Vector3.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include "qk-battle.pb.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Transform;
}

namespace hv {

class RaidBattleSummonHandler;

class QKBattlePresenter : public engine::Behaviour {
 public:
  static constexpr const char* EnemyTeamId = "EnemyAI";
  static constexpr std::string_view SpawnPointPrefix = "MinionSpawn_";
  static constexpr std::string_view TargetName = "RaidTarget";
  // Enemies of one group stand this far apart, side by side at their spawn point.
  static constexpr float EnemySpacing = 1.5f;

  using StartBattle =
      std::function<engine::Task<proto::BattleStartResponse>(proto::BattleStartRequest, engine::CancellationToken)>;
  using WorldId = std::function<std::string()>;

  void Construct(QKBattleService* battles, RaidBattleSummonHandler* summon, StartBattle start, WorldId worldId);
  // The imported world: its spawn points, and its target handed to the summon handler.
  void SetWorld(engine::Transform* worldRoot);

  bool IsFighting() const { return fighting_; }
  // Where an enemy of a group enters: the spawn point's position, the group's enemies
  // side by side; the world's origin when the world has no such point.
  engine::Vector3 SpawnPosition(int spawnPoint, int index, int count) const;
  static engine::Transform* FindNode(engine::Transform* root, std::string_view name);

  /* STEPS (public for the scene's tests) */
  engine::Task<void> FightAsync(QKBattleService::Stage stage);

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void EndBattle(const char* how);

  QKBattleService* battles_ = nullptr;
  engine::Ref<RaidBattleSummonHandler> summon_;
  StartBattle start_;
  WorldId worldId_;
  engine::Ref<engine::Transform> world_;
  bool fighting_ = false;
  bool allEntered_ = false;
  std::optional<QKBattleService::Stage> stage_;
  engine::CancellationTokenSource battle_;
  engine::Disposable listening_;
};

}  // namespace hv
