/*
 * Runs one battle at a time from a requested start to its end. A start event sets off a coroutine
 * that asks the server for the stage, sorts its enemy groups by spawn time and summons each when
 * its time has come; the per-frame update watches beside it for the castle's fall or an empty
 * field. The two meet in the fighting and all-entered flags and in a cancellation source, through
 * which the end of a battle stops waves still waiting. The world's node tree supplies spawn points
 * and the walking target by name.
 */
#include "Core/Games/Raid/QKBattlePresenter.h"

#include "Core/Games/Raid/Minion/RaidBattleSummonHandler.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

#include <algorithm>
#include <string>
#include <vector>

namespace hv {

// Has to run before OnStart, which does not listen when battles_ is null.
void QKBattlePresenter::Construct(QKBattleService* battles, RaidBattleSummonHandler* summon, StartBattle start,
                                  WorldId worldId) {
  battles_ = battles;
  summon_ = engine::Ref<RaidBattleSummonHandler>(summon);
  start_ = std::move(start);
  worldId_ = std::move(worldId);
}

// Depth first with the root included, so the first match in tree order wins when a name occurs
// twice. A null root gives null, which lets callers search before a world is set.
engine::Transform* QKBattlePresenter::FindNode(engine::Transform* root, std::string_view name) {
  if (root == nullptr) return nullptr;
  if (root->object().name() == name) return root;
  for (int i = 0; i < root->childCount(); ++i) {
    if (engine::Transform* found = FindNode(root->GetChild(i), name)) return found;
  }
  return nullptr;
}

void QKBattlePresenter::SetWorld(engine::Transform* worldRoot) {
  world_ = engine::Ref<engine::Transform>(worldRoot);
  engine::Transform* target = FindNode(worldRoot, TargetName);
  // A null target is passed on as well, so the target of a former world does not stay behind.
  if (auto* summon = summon_.Get()) summon->SetTarget(target);
  if (target == nullptr) engine::Debug::Log("fortress battle: this world has no {}; minions wait where they enter", TargetName);
}

engine::Vector3 QKBattlePresenter::SpawnPosition(int spawnPoint, int index, int count) const {
  const std::string name = std::string(SpawnPointPrefix) + std::to_string(spawnPoint);
  engine::Transform* point = FindNode(world_.Get(), name);
  const engine::Vector3 at = point ? point->position() : engine::Vector3::Zero();
  const engine::Vector3 side = point ? point->right() : engine::Vector3(1, 0, 0);
  // Centres the row on the point: with 3 enemies the offsets are -1.5, 0 and 1.5, with 2 they are
  // -0.75 and 0.75.
  const float offset = (static_cast<float>(index) - static_cast<float>(count - 1) / 2.f) * EnemySpacing;
  // Half a metre up: the body settles on the ground instead of starting inside it.
  return at + side * offset + engine::Vector3(0, 0.5f, 0);
}

void QKBattlePresenter::OnStart() {
  if (battles_ == nullptr) return;
  listening_ = battles_->OnBattleStartRequested().Subscribe([this](const QKBattleService::Stage& stage) {
    if (fighting_) {
      engine::Debug::Log("fortress battle: a battle is under way; the start of stage {} waits for its end", stage.stageId);
      return;
    }
    FightAsync(stage).Forget();
  });
}

void QKBattlePresenter::OnDestroy() {
  listening_.Dispose();
  battle_.Cancel();
}

// The stage is taken by value because the coroutine goes on after the event that passed it has
// returned.
engine::Task<void> QKBattlePresenter::FightAsync(QKBattleService::Stage stage) {
  if (fighting_ || !start_) co_return;
  fighting_ = true;
  allEntered_ = false;
  stage_ = stage;
  battle_ = engine::CancellationTokenSource::CreateLinkedTokenSource(std::vector<engine::CancellationToken>{DestroyToken()});
  const engine::CancellationToken ct = battle_.Token();
  proto::BattleStartRequest request;
  request.set_stagegroupid(stage.stageGroupId);
  request.set_stageid(stage.stageId);
  if (worldId_) request.set_worldid(worldId_());
  proto::BattleStartResponse response;
  try {
    auto starting = start_(request, ct);
    response = co_await starting;
  } catch (const engine::OperationCanceledException&) {
    co_return;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("fortress battle: stage {} of group {} did not start: {}", stage.stageId,
                              stage.stageGroupId, e.what());
    fighting_ = false;
    co_return;
  }
  if (!response.success()) {  // the request pipeline shows the note
    fighting_ = false;
    co_return;
  }
  std::vector<proto::EnemyGroup> groups(response.stageinfo().enemygroups().begin(),
                                        response.stageinfo().enemygroups().end());
  // The loop below adds up its waits and needs ascending times: 0, 6, 6 gives waits of 0, 6 and 0.
  // The sort is stable, so groups with equal times enter in the server's order.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const proto::EnemyGroup& a, const proto::EnemyGroup& b) { return a.spawntime() < b.spawntime(); });
  engine::Debug::Log("fortress battle: {} started on stage {} of group {} with {} enemy groups", response.battleid(),
                     stage.stageId, stage.stageGroupId, groups.size());
  double elapsed = 0;
  for (const proto::EnemyGroup& group : groups) {
    const double wait = std::max(0.0, static_cast<double>(group.spawntime()) - elapsed);
    if (wait > 0) {
      try {
        auto pause = engine::DelaySeconds(wait, ct);
        co_await pause;
      } catch (const engine::OperationCanceledException&) {
        co_return;  // the castle fell, or the raid is gone
      }
      elapsed += wait;
    }
    RaidBattleSummonHandler* summon = summon_.Get();
    if (summon == nullptr) break;
    const int count = group.enemies_size();
    for (int i = 0; i < count; ++i) {
      RaidBattleMinion* minion =
          summon->Summon(group.enemies(i), SpawnPosition(group.spawnpoint(), i, count), EnemyTeamId, false);
      if (minion != nullptr) {
        engine::Debug::Log("fortress battle: {} entered at spawn point {} as minion uid {}", group.enemies(i).enemyid(),
                           group.spawnpoint(), minion->Uid());
      }
    }
  }
  // From here on an empty field means victory; before this, it can just as well be a gap between
  // two waves.
  allEntered_ = true;
}

void QKBattlePresenter::EndBattle(const char* how) {
  if (stage_) {
    engine::Debug::Log("fortress battle: stage {} of group {} {}", stage_->stageId, stage_->stageGroupId, how);
  }
  fighting_ = false;
  allEntered_ = false;
  stage_.reset();
  battle_.Cancel();
}

void QKBattlePresenter::OnUpdate() {
  if (!fighting_) return;
  RaidBattleSummonHandler* summon = summon_.Get();
  // Tested before the cleared check, so a castle that falls in the frame of the last kill loses
  // the battle.
  if (battles_ != nullptr && !battles_->IsCastleAlive()) {
    if (summon != nullptr) summon->FadeOutAllMinions();
    EndBattle("lost: the castle fell");
    return;
  }
  if (allEntered_ && (summon == nullptr || summon->Minions().empty())) EndBattle("cleared");
}

}  // namespace hv
