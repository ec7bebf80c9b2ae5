#pragma once
// FortressBattles: the fortress game's battle start behind BattleStartRequest. The server
// knows the stages of the opening tutorial (group 1: stage 1 the first battle, stage 2
// the defence of the skyland) and of the castle's defence that the battle page starts
// (group 2, two stages): each enemy group enters `spawnTime` seconds after the start at
// the world's spawn point `spawnPoint` ("MinionSpawn_<n>" in the raid arena). It answers
// a start of a known stage with a new battle id and the stage resolved with its enemy
// groups, and refuses any other stage (success false with a note).
//
//   FortressBattles battles;
//   battles.Register(api);
//
// Battles keep no state beyond their ids. Thread-safe.

#include "devserver/api/ApiDispatcher.h"

#include <atomic>
#include <cstdint>

namespace hv::devserver {

class FortressBattles {
 public:
  static constexpr std::int32_t kTutorialStageGroup = 1;
  static constexpr std::int32_t kCastleStageGroup = 2;

  void Register(ApiDispatcher& api);
  // The stage as a battle gets it; a null value when the server has no such stage.
  static Json Stage(std::int32_t stageGroupId, std::int32_t stageId);

 private:
  std::atomic<std::int64_t> nextBattle_{1};
};

}  // namespace hv::devserver
