/*
 * Answers BattleStartRequest from two stages that are built in code. Register binds the request to
 * Handle, which reads the two ids, asks Stage for the stage's JSON and wraps it in an answer with
 * a new battle id. Stage nests its data from the inside out: Enemy objects go into a Group, and
 * the groups into a Detail. The counter behind the battle ids is the one thing that changes
 * between requests.
 */
#include "devserver/api/fortress/FortressBattle.h"

#include <string>

namespace hv::devserver {

namespace {

// Attack types of the raid the sample enemies use: a sword swing, a thrown bomb and
// the rolling rod.
constexpr int kSwordAttack = 602;
constexpr int kBombAttack = 106;
constexpr int kRollingRodAttack = 402;

// The parameters are what differs from enemy to enemy; weapon, speed, ranges and interval are the
// same for each of them.
Json Enemy(const char* id, const char* characterId, int hp, int attack, int attackId) {
  return {{"enemyId", id},
          {"level", 1},
          {"characterId", characterId},
          {"weaponId", "item-sample_band"},
          {"hp", hp},
          {"attack", attack},
          {"avatarSize", 1},
          {"canKnockBack", true},
          {"attackId", attackId},
          {"attackInterval", 3},
          {"moveSpeed", 2},
          {"searchDistance", 8},
          {"attackDistance", 2}};
}

Json Group(const char* id, int spawnTime, int spawnPoint, Json enemies) {
  return {{"enemyGroupId", id}, {"spawnTime", spawnTime}, {"spawnPoint", spawnPoint}, {"enemies", std::move(enemies)}};
}

// Label key and reward follow from stageId: stage 2 gets "QK_STAGE_1_2" and 200 gold. The label is
// passed in separately, so the two have to be kept in step by hand.
Json Detail(int stageId, const char* label, int requireLevel, Json groups) {
  return {{"stageGroupId", 1},
          {"stageName", "Castle Defence"},
          {"stageNameKey", "QK_STAGE_GROUP_1"},
          {"startColor", "#4A7BD1"},
          {"endColor", "#7CC3F2"},
          {"stageId", stageId},
          {"stageLabel", label},
          {"stageLabelKey", std::string("QK_STAGE_1_") + std::to_string(stageId)},
          {"requireLevel", requireLevel},
          {"rewards", Json::array({{{"currency", "gold"}, {"amount", 100 * stageId}, {"presentId", 0}}})},
          {"isCompleted", false},
          {"enemyGroups", std::move(groups)}};
}

}  // namespace

Json FortressBattle::Stage(std::int32_t stageGroupId, std::int32_t stageId) {
  // A null JSON value is the sign for an unknown stage that Handle tests with is_null().
  if (stageGroupId != 1) return nullptr;
  if (stageId == 1) {
    return Detail(1, "1-1", 1,
                  Json::array({Group("g1-1a", 0, 1, Json::array({Enemy("blocky", "avatar-sample_box", 40, 5, kSwordAttack)})),
                               Group("g1-1b", 10, 2, Json::array({Enemy("blocky", "avatar-sample_box", 40, 5, kSwordAttack)}))}));
  }
  if (stageId == 2) {
    // Three waves at 0, 8 and 16 seconds, at spawn points 1, 2 and 3. The test expects rising
    // times and all three points.
    return Detail(
        2, "1-2", 1,
        Json::array({Group("g1-2a", 0, 1,
                           Json::array({Enemy("blocky", "avatar-sample_box", 60, 6, kSwordAttack),
                                        Enemy("midori", "avatar-sample_lite", 50, 8, kBombAttack)})),
                     Group("g1-2b", 8, 2, Json::array({Enemy("blocky", "avatar-sample_box", 60, 6, kSwordAttack)})),
                     Group("g1-2c", 16, 3, Json::array({Enemy("roller", "avatar-sample_box", 120, 10, kRollingRodAttack)}))}));
  }
  return nullptr;
}

void FortressBattle::Register(ApiDispatcher& api) {
  // The handler keeps a pointer to this object, which therefore has to live as long as requests
  // can be dispatched.
  api.RegisterSignedIn("BattleStartRequest", [this](const SignedInRequest& request) { return Handle(request); });
}

Json FortressBattle::Handle(const SignedInRequest& request) {
  // An id left out reads as 0, which matches no stage and ends in the refusal below.
  const std::int32_t group = request.data.value("stageGroupId", 0);
  const std::int32_t id = request.data.value("stageId", 0);
  Json stage = Stage(group, id);
  // Refused before the counter moves, so an unknown stage uses up no battle number.
  if (stage.is_null()) return {{"success", false}, {"note", "no such stage"}};
  // fetch_add returns the value before the addition, so the first battle of user 7 could be
  // "battle-7-1". Being atomic, it gives two simultaneous starts different numbers.
  const std::int64_t battle = nextBattle_.fetch_add(1);
  return {{"success", true},
          {"note", ""},
          {"battleId", "battle-" + std::to_string(request.userId) + "-" + std::to_string(battle)},
          {"stageInfo", std::move(stage)}};
}

}  // namespace hv::devserver
