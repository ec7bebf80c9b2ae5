/*
 * Keeps the state of a battle as two lists filled once by the constructor: enemies in one flat
 * list, and groups that refer to them by index. Update moves the clock, flags due groups and their
 * enemies as spawned, then walks those still standing. Strike takes hit points and reports indices
 * into the same flat list. Both do nothing once the battle is over, so the final state stays as it
 * was.
 */
#include "Core/QuarryKnights/Tutorial/TutorialBattleModel.h"

#include <algorithm>
#include <cmath>

namespace hv {

namespace {

float GroundDistance(const engine::Vector3& a, const engine::Vector3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

TutorialBattleModel::TutorialBattleModel(const proto::BattleStageDetail& stage,
                                         std::vector<engine::Vector3> spawnPoints, float timeLimitSeconds)
    : timeLimit_(timeLimitSeconds) {
  for (const proto::EnemyGroup& source : stage.enemygroups()) {
    Group group;
    group.spawnTime = static_cast<float>(std::max(0, source.spawntime()));
    if (!spawnPoints.empty()) {
      const auto count = static_cast<std::int64_t>(spawnPoints.size());
      // The second modulo brings negative numbers into range: with two points, 3 gives 1, and -1
      // gives -1, then 1. The 64-bit type keeps the sum from overflowing.
      const std::int64_t at = ((static_cast<std::int64_t>(source.spawnpoint()) % count) + count) % count;
      group.point = spawnPoints[static_cast<std::size_t>(at)];
    }
    const int size = source.enemies_size();
    for (int i = 0; i < size; ++i) {
      Enemy enemy;
      enemy.data = source.enemies(i);
      // An enemy without hit points would count as down before it came.
      enemy.hp = std::max(1, enemy.data.hp());
      // Centres the row on the group's point: three enemies stand at -1.5, 0 and 1.5 along x, two
      // at -0.75 and 0.75.
      enemy.position = group.point + engine::Vector3((static_cast<float>(i) - (size - 1) * 0.5f) * 1.5f, 0, 0);
      // Taken before the push, so the size is the index this enemy is about to get. Indices stay
      // valid when the vector grows; pointers would not.
      group.members.push_back(enemies_.size());
      enemies_.push_back(std::move(enemy));
    }
    groups_.push_back(std::move(group));
  }
}

void TutorialBattleModel::Update(float dt, const engine::Vector3& player) {
  if (IsOver()) return;
  elapsed_ += std::max(0.f, dt);
  for (Group& group : groups_) {
    if (group.spawned || group.spawnTime > elapsed_) continue;
    group.spawned = true;
    for (std::size_t i : group.members) enemies_[i].spawned = true;
  }
  for (Enemy& enemy : enemies_) {
    if (!IsStanding(enemy)) continue;
    const float stop = static_cast<float>(std::max(1, enemy.data.attackdistance()));
    const float distance = GroundDistance(enemy.position, player);
    // Past this check the distance is above stop, which is at least 1, so the divisions below
    // never meet zero.
    if (distance <= stop) continue;
    // The cap keeps an enemy from overshooting: at distance 2.05 with stop 2, speed 1 and dt 0.1,
    // it moves 0.05 rather than 0.1.
    const float step = std::min(distance - stop, static_cast<float>(std::max(0, enemy.data.movespeed())) * dt);
    enemy.position.x += (player.x - enemy.position.x) / distance * step;
    enemy.position.z += (player.z - enemy.position.z) / distance * step;
    enemy.position.y = player.y;
  }
}

std::vector<std::size_t> TutorialBattleModel::Strike(const engine::Vector3& from, float reach, std::int32_t power) {
  std::vector<std::size_t> struck;
  if (IsOver() || power <= 0) return struck;
  for (std::size_t i = 0; i < enemies_.size(); ++i) {
    Enemy& enemy = enemies_[i];
    if (!IsStanding(enemy) || GroundDistance(enemy.position, from) > reach) continue;
    enemy.hp = std::max(0, enemy.hp - power);
    struck.push_back(i);
  }
  return struck;
}

std::size_t TutorialBattleModel::Remaining() const {
  return static_cast<std::size_t>(
      std::count_if(enemies_.begin(), enemies_.end(), [](const Enemy& e) { return !e.spawned || e.hp > 0; }));
}

bool TutorialBattleModel::IsWon() const {
  // The group check matters for a group without enemies, which Remaining cannot count: the battle
  // still waits for its spawn time.
  return std::all_of(groups_.begin(), groups_.end(), [](const Group& g) { return g.spawned; }) && Remaining() == 0;
}

}  // namespace hv
