#pragma once
// The room's side of expressions:
//
// - ExpressionSender (local player): SetExpressionKey asks to show an expression to the
//   room; the key leaves as one Expression record within about 16 ms, at most one
//   record per 16 ms of frame time (a later key of the same window replaces it).
// - ExpressionReceiver (remote player): keeps the last Expression record of its own
//   user (keys absent from a record keep their stored values) and sets it on the
//   player's face in the next frame; several records within one frame leave the last.
//
//   sender->SetExpressionKey("happy");              // the scope constructed it
//   receiver->Construct(wsClientReceiver, onlinePlayerState);
//
// A receiver without a room channel subscribes nothing. Main thread only.

#include "Core/Records/Player/PlayerRecords.h"
#include "Core/Players/Face/ExpressionController.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <optional>
#include <string>

namespace hv {

class OnlinePlayerState;

class ExpressionSender : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr float kSendIntervalSec = 0.016f;

  HV_INJECT(WSClientSender)
  void Construct(WSClientSender* sender) { sender_ = sender; }

  void SetExpressionKey(const std::string& key, float durationSec = SyncExpressionData::kDefaultDurationSec);
  const SyncExpressionData& PendingExpression() const { return syncExpressionData_; }

 protected:
  void OnUpdate() override;

 private:
  WSClientSender* sender_ = nullptr;
  float interval_ = 0;
  SyncExpressionData syncExpressionData_;
};

class ExpressionReceiver : public engine::Behaviour, public engine::Injectable {
 public:
  ExpressionReceiver() = default;
  // A copy (a template's instance) is given its own channel, player and face.
  ExpressionReceiver(const ExpressionReceiver& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(ExpressionReceiver)

  HV_INJECT(WSClientReceiver, OnlinePlayerState)
  void Construct(WSClientReceiver* receiver, OnlinePlayerState* onlinePlayer);

  /* SETTINGS (per template) */
  engine::Ref<ExpressionController> expressionController;

  // The stored record's payload; none before the first record.
  const std::optional<SyncExpressionData>& Stored() const { return syncExpressionData_; }
  // The handler of the subscription (public for the scene's own feeds).
  void OnReceive(const WSSyncDataWithRawData& record);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  WSClientReceiver* receiver_ = nullptr;
  engine::Ref<OnlinePlayerState> onlinePlayer_;
  uint32_t uid_ = 0;
  std::optional<SyncExpressionData> syncExpressionData_;
};

}  // namespace hv
