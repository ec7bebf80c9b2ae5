/*
 * Turns "start" messages from the broker into stage requests, keeping the latest and publishing
 * each one.
 */
#include "Core/Services/QuarryKnights/QKBattleService.h"

#include "Core/Services/WebView/BattleActionMessage.h"

#include "engine/Core/Debug.h"
#include "engine/Reactive/Broker.h"

namespace hv {

QKBattleService::QKBattleService() {
  listening_ = engine::Broker::Receive<BattleActionMessage>().Subscribe(
      [this](const BattleActionMessage& message) { Receive(message); });
}

// The handler captures a raw `this`, so it must stop before the members go.
QKBattleService::~QKBattleService() { listening_.Dispose(); }

void QKBattleService::Receive(const BattleActionMessage& message) {
  if (message.action != "start") return;
  Stage stage{message.stageGroupId, message.stageId, message.playBGM};
  engine::Debug::Log("fortress battle: start of stage {} of group {} requested", stage.stageId, stage.stageGroupId);
  // Stored first, so a subscriber that reads RequestedStage() finds this same stage.
  requested_ = stage;
  startRequested_.OnNext(stage);
}

}  // namespace hv
