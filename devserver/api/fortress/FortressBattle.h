#pragma once
// FortressBattle: the fortress game's co-operative battles, behind BattleStartRequest.
// A start names a stage by `stageGroupId` and `stageId`; a known stage answers a new
// `battleId` and `stageInfo`, the stage with its enemy groups: each group enters
// `spawnTime` seconds after the start at the world's spawn point `spawnPoint`
// ("MinionSpawn_<n>" in the raid arena). An unknown stage is refused with success
// false and a note.
//
//   FortressBattle battles;
//   battles.Register(api);
//
// The stages are fixed sample data; the server keeps no battle state. Thread-safe.

#include "devserver/api/ApiDispatcher.h"

#include <atomic>
#include <cstdint>

namespace hv::devserver {

class FortressBattle {
 public:
  void Register(ApiDispatcher& api);

  // The stage as BattleStageDetail JSON; null when there is no such stage.
  static Json Stage(std::int32_t stageGroupId, std::int32_t stageId);

 private:
  Json Handle(const SignedInRequest& request);

  std::atomic<std::int64_t> nextBattle_{1};
};

}  // namespace hv::devserver
