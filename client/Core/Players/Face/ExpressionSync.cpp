/*
 * Carries expressions between players through a one-slot store on each side. The sender overwrites
 * its pending data until the send window opens, then sends it and clears it. The receiver merges
 * records of its own user into its store, and its update passes the result to the face and clears
 * it, an empty key meaning nothing is waiting.
 */
#include "Core/Players/Face/ExpressionSync.h"

#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Players/Online/OnlinePlayerState.h"

#include "engine/Core/FrameLoop.h"

#include <nlohmann/json.hpp>

namespace hv {

/* SENDER */

void ExpressionSender::SetExpressionKey(const std::string& key, float durationSec) {
  syncExpressionData_ = SyncExpressionData(key, durationSec);
}

void ExpressionSender::OnUpdate() {
  interval_ -= static_cast<float>(engine::Time::deltaTime());
  if (interval_ >= 0) return;
  // The window restarts even when nothing is pending. With 0.02 s frames, 0.016 - 0.02 is below
  // zero, so every frame may send.
  interval_ = kSendIntervalSec;
  if (syncExpressionData_.expressionKey.empty()) return;
  if (sender_) sender_->Send(WSDataType::Expression, syncExpressionData_);
  // Clearing happens without a sender too, so no old key waits for one.
  syncExpressionData_.Clear();
}

/* RECEIVER */

void ExpressionReceiver::Construct(WSClientReceiver* receiver, OnlinePlayerState* onlinePlayer) {
  receiver_ = receiver;
  onlinePlayer_ = engine::Ref<OnlinePlayerState>(onlinePlayer);
}

void ExpressionReceiver::OnStart() {
  OnlinePlayerState* state = onlinePlayer_.Get();
  if (!state) return;
  // The uid is read once, so the player state must already hold it when this component starts.
  uid_ = state->UserData().UID();
  if (!receiver_) return;
  receiver_->Subscribe(WSDataType::Expression, [this](const WSSyncDataWithRawData& r) { OnReceive(r); }).AddTo(this);
}

void ExpressionReceiver::OnReceive(const WSSyncDataWithRawData& record) {
  if (record.uid != uid_) return;
  auto read = ReadPlayerRecord<SyncExpressionData>(record.rawData);
  if (!read) return;
  if (!syncExpressionData_) syncExpressionData_.emplace();
  // Overwrite only what the record names: the reader has already refused a bad text.
  const auto envelope = nlohmann::json::parse(record.rawData, nullptr, false);
  // The parsed text shows which keys were really present, which the filled-in struct cannot tell.
  const auto* payload = envelope.is_object() && envelope.contains("data") ? &envelope["data"] : nullptr;
  if (!payload || !payload->is_object()) return;
  if (payload->contains("expressionKey")) syncExpressionData_->expressionKey = read->expressionKey;
  if (payload->contains("durationSec")) syncExpressionData_->durationSec = read->durationSec;
}

void ExpressionReceiver::OnUpdate() {
  if (!syncExpressionData_ || syncExpressionData_->expressionKey.empty()) return;
  if (auto* expressions = expressionController.Get()) {
    auto set = expressions->SetExpressionAsync(syncExpressionData_->expressionKey, syncExpressionData_->durationSec, {});
    set.Forget();
  }
  syncExpressionData_->Clear();
}

}  // namespace hv
