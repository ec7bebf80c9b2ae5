#pragma once
// FortressBattles: the fortress game's battle start behind BattleStartRequest. The server
// knows the stages of the opening tutorial (group 1: stage 1 the first battle, stage 2
// the defence of the skyland); it answers a start of one of them with a new battle id
// and the stage resolved with its enemy groups, and refuses any other stage (success
// false with a note).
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

  void Register(ApiDispatcher& api);
  // The stage as a battle gets it; a null value when the server has no such stage.
  static Json Stage(std::int32_t stageGroupId, std::int32_t stageId);

 private:
  Json Start(const SignedInRequest& request);

  std::atomic<std::int64_t> nextBattle_{1};
};

}  // namespace hv::devserver
