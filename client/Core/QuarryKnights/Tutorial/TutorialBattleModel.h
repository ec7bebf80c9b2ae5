#pragma once
// TutorialBattleModel: the rules of a tutorial battle, apart from its scene. The stage's
// enemy groups come in at their spawn time (seconds from the start) at their spawn
// point, walk towards the player at their move speed until they stand at their attack
// distance, and go down once blows have taken their hit points. The battle is won when
// every group has come and every enemy is down, and it is over, won or not, when the
// time limit has run out. The tutorial's enemies do the player no harm.
//
//   hv::TutorialBattleModel model(response.stageinfo(), spawnPoints);
//   model.Update(dt, player);                      // each frame
//   auto struck = model.Strike(player, reach, power);
//   if (model.IsOver()) ...
//
// Main thread only.

#include "engine/Math/Vector3.h"

#include "qk-battle.pb.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hv {

class TutorialBattleModel {
 public:
  static constexpr float kTimeLimitSeconds = 180.f;

  struct Enemy {
    proto::Enemy data;
    std::int32_t hp = 0;
    engine::Vector3 position;
    bool spawned = false;
  };

  // `spawnPoints` are where the groups come in, by their spawn point number (taken
  // modulo the count; the origin when there are none). A group's enemies stand in a
  // row across its point, 1.5 m apart.
  TutorialBattleModel(const proto::BattleStageDetail& stage, std::vector<engine::Vector3> spawnPoints,
                      float timeLimitSeconds = kTimeLimitSeconds);

  // Advances the clock by `dt` seconds: groups due come in, the spawned walk.
  void Update(float dt, const engine::Vector3& player);
  // A blow of `power` at `from`: every standing enemy within `reach` (on the ground,
  // height left out) loses that many hit points. The indices of the enemies struck.
  std::vector<std::size_t> Strike(const engine::Vector3& from, float reach, std::int32_t power);

  const std::vector<Enemy>& Enemies() const { return enemies_; }
  static bool IsStanding(const Enemy& enemy) { return enemy.spawned && enemy.hp > 0; }
  std::size_t Remaining() const;
  float Elapsed() const { return elapsed_; }
  float TimeLeft() const { return timeLimit_ > elapsed_ ? timeLimit_ - elapsed_ : 0.f; }
  bool IsWon() const;
  bool IsOver() const { return IsWon() || TimeLeft() <= 0.f; }

 private:
  struct Group {
    float spawnTime = 0;
    engine::Vector3 point;
    std::vector<std::size_t> members;
    bool spawned = false;
  };

  std::vector<Enemy> enemies_;
  std::vector<Group> groups_;
  float timeLimit_;
  float elapsed_ = 0;
};

}  // namespace hv
