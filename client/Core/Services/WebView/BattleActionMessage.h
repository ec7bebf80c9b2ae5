#pragma once
// BattleActionMessage: what a battle page of the fortress game asks for, published on
// the message broker (the battle starts stage stageId of stageGroupId on "start").
// Read from the page's JSON; a key it leaves out keeps its default.
//
//   auto message = hv::BattleActionMessage::FromJson(R"({"action":"start","stageId":3})");
//   message->playBGM;   // true
//
// Plain values; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

struct BattleActionMessage {
  std::string action;
  int32_t stageGroupId = 0;
  int32_t stageId = 0;
  bool playBGM = true;

  // None for text that is not a JSON object of these keys' types; "" gives the default.
  static std::optional<BattleActionMessage> FromJson(std::string_view text);
};

}  // namespace hv
