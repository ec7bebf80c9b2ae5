/*
 * Answers BattleStartRequest through protobuf messages, with stages built in code as JSON. Stage
 * picks by group: the castle's stages come from the CastleStage overloads, the tutorial's are put
 * together in Stage itself. The handler set up in Register turns a null stage into a Refusal, and
 * otherwise fills the response with a battle id and the stage converted from JSON. The running
 * battle number is the only state.
 */
#include "devserver/api/fortress/FortressBattles.h"

#include "devserver/api/ProtoCommands.h"

#include "qk-battle.pb.h"

#include <string>

namespace hv::devserver {

namespace {

// One slime of the tutorial: harmless, slow, and struck down by a few blows.
Json Slime(const std::string& id, const char* kind, int hp, int moveSpeed) {
  // Id, kind, hit points and speed vary; the rest is shared by all slimes. The search distance of
  // 20 compares with 8 for the castle's raiders.
  return {{"enemyId", id},        {"level", 1},          {"characterId", kind}, {"weaponId", ""},
          {"hp", hp},             {"attack", 0},         {"avatarSize", 1},     {"canKnockBack", true},
          {"attackId", 0},        {"attackInterval", 4}, {"moveSpeed", moveSpeed},
          {"searchDistance", 20}, {"attackDistance", 2}};
}

// The enemies array is taken by value and moved on, so a temporary array is handed over without a
// copy.
Json Group(const std::string& id, int spawnTime, int spawnPoint, Json enemies) {
  return {{"enemyGroupId", id}, {"spawnTime", spawnTime}, {"spawnPoint", spawnPoint}, {"enemies", std::move(enemies)}};
}

// Attack types of the raid the castle's raiders use: a sword swing, a thrown bomb and
// the rolling rod.
constexpr int kSwordAttack = 602;
constexpr int kBombAttack = 106;
constexpr int kRollingRodAttack = 402;

// Unlike a slime, a raider carries a weapon and has its own attack strength and attack type.
Json Raider(const char* id, const char* characterId, int hp, int attack, int attackId) {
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

// This overload wraps finished groups in the stage's common fields; the one-argument overload
// below chooses the groups.
Json CastleStage(int stageId, int requireLevel, Json groups) {
  // Stage 2 gets the label "2-2" and 200 gold. The label follows kCastleStageGroup, but the two
  // text keys below spell the group number out, so a change of the constant has to be made there
  // too.
  const std::string label = std::to_string(FortressBattles::kCastleStageGroup) + "-" + std::to_string(stageId);
  return {{"stageGroupId", FortressBattles::kCastleStageGroup},
          {"stageName", "Castle Defence"},
          {"stageNameKey", "QK_STAGE_GROUP_2"},
          {"startColor", "#4A7BD1"},
          {"endColor", "#7CC3F2"},
          {"stageId", stageId},
          {"stageLabel", label},
          {"stageLabelKey", "QK_STAGE_2_" + std::to_string(stageId)},
          {"requireLevel", requireLevel},
          {"rewards", Json::array({{{"currency", "gold"}, {"amount", 100 * stageId}, {"presentId", 0}}})},
          {"isCompleted", false},
          {"enemyGroups", std::move(groups)}};
}

// The castle's defence, fought in a world with the raid: its waves enter at the world's
// spawn points ("MinionSpawn_<n>" in the raid arena).
Json CastleStage(std::int32_t stageId) {
  if (stageId == 1) {
    return CastleStage(
        1, 1,
        Json::array({Group("g2-1a", 0, 1, Json::array({Raider("blocky", "avatar-sample_box", 40, 5, kSwordAttack)})),
                     Group("g2-1b", 10, 2, Json::array({Raider("blocky", "avatar-sample_box", 40, 5, kSwordAttack)}))}));
  }
  if (stageId == 2) {
    // The waves come 8 seconds apart, each at its own spawn point, and the last is a single enemy
    // with the most hit points and the strongest attack.
    return CastleStage(
        2, 1,
        Json::array({Group("g2-2a", 0, 1,
                           Json::array({Raider("blocky", "avatar-sample_box", 60, 6, kSwordAttack),
                                        Raider("midori", "avatar-sample_lite", 50, 8, kBombAttack)})),
                     Group("g2-2b", 8, 2, Json::array({Raider("blocky", "avatar-sample_box", 60, 6, kSwordAttack)})),
                     Group("g2-2c", 16, 3, Json::array({Raider("roller", "avatar-sample_box", 120, 10, kRollingRodAttack)}))}));
  }
  // Null passes through Stage unchanged and becomes the refusal in Register.
  return nullptr;
}

}  // namespace

Json FortressBattles::Stage(std::int32_t stageGroupId, std::int32_t stageId) {
  // The castle is answered first, so after the next check the group can only be the tutorial.
  if (stageGroupId == kCastleStageGroup) return CastleStage(stageId);
  if (stageGroupId != kTutorialStageGroup) return nullptr;
  // Fields common to both tutorial stages. Labels and enemy groups are added per stage below, and
  // the object is dropped if the stage id turns out to be unknown.
  Json stage = {{"stageGroupId", stageGroupId}, {"stageName", "Tutorial"},   {"stageNameKey", "STAGE_NAME_TUTORIAL"},
                {"startColor", "#7FD3FF"},      {"endColor", "#2E7BD6"},     {"imageUrl", ""},
                {"boardImageUrl", ""},          {"stageId", stageId},        {"requireLevel", 1},
                {"rewards", Json::array()},     {"isCompleted", false}};
  if (stageId == 1) {
    stage["stageLabel"] = "First battle";
    stage["stageLabelKey"] = "STAGE_LABEL_TUTORIAL_FIRST_BATTLE";
    stage["enemyGroups"] = Json::array(
        {Group("first-1", 0, 0, Json::array({Slime("first-1-a", "slime_green", 60, 1), Slime("first-1-b", "slime_green", 60, 1)}))});
  } else if (stageId == 2) {
    stage["stageLabel"] = "Defend the skyland";
    stage["stageLabelKey"] = "STAGE_LABEL_TUTORIAL_DEFEND_SKYLAND";
    // The second wave enters 8 seconds later at another spawn point, with one slime that has 90
    // hit points instead of 60 and twice the speed.
    stage["enemyGroups"] = Json::array(
        {Group("defend-1", 0, 0, Json::array({Slime("defend-1-a", "slime_green", 60, 1), Slime("defend-1-b", "slime_green", 60, 1)})),
         Group("defend-2", 8, 1, Json::array({Slime("defend-2-a", "slime_blue", 90, 2)}))});
  } else {
    return nullptr;
  }
  return stage;
}

void FortressBattles::Register(ApiDispatcher& api) {
  // The lambda captures this object, so it must outlive the dispatcher's use of the handler.
  api.Handle<proto::BattleStartRequest, proto::BattleStartResponse>(
      [this](const Caller& caller, const proto::BattleStartRequest& request) {
        const Json stage = Stage(request.stagegroupid(), request.stageid());
        // Thrown before a battle number is taken, so refused starts leave no gaps in the
        // numbering.
        if (stage.is_null()) throw Refusal("no such stage");
        auto answer = Succeeded<proto::BattleStartResponse>();
        // The post-increment yields the old value, so numbering begins at 1. It is one atomic
        // step, and simultaneous starts therefore get different ids.
        answer.set_battleid("battle-" + std::to_string(caller.userId) + "-" + std::to_string(nextBattle_++));
        // Fills the stage part of the response in place from the JSON that Stage built.
        ProtoCommands::FromJson(stage, *answer.mutable_stageinfo());
        return answer;
      });
}

}  // namespace hv::devserver
