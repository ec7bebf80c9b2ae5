/*
 * Turns gacha records from the socket into timed runs of item throws. The subscription starts one
 * coroutine per record, which filters by uid, parses the payload and then calls ItemThrow once per
 * required item. A run keeps its state in its own coroutine frame, so overlapping runs share only
 * the pointers set by Constructor.
 */
#include "Core/UI/InWorld/OnlinePlayerGachaExecute.h"

#include "Core/Records/Player/PlayerRecords.h"
#include "Core/World/Gimmick/FieldItem/FieldItemRepository.h"
#include "Core/World/Gimmick/FieldItem/ItemJump.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Math/Quaternion.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

void OnlinePlayerGachaExecute::Constructor(std::shared_ptr<WSClientReceiver> wsClientReceiver,
                                           IOnlinePlayer* onlinePlayer, FieldItemRepository* fieldItems) {
  wsClientReceiver_ = std::move(wsClientReceiver);
  onlinePlayer_ = onlinePlayer;
  fieldItems_ = fieldItems;
  if (!wsClientReceiver_) return;
  // The lambda holds a bare `this`, so the subscription is bound to the component's life.
  wsClientReceiver_
      ->Subscribe(WSDataType::Gacha_Execute,
                  [this](const WSSyncDataWithRawData& record) { OnReceiveGachaExecute(record).Forget(); })
      .AddTo(this);
}

// The record is taken by value because the coroutine goes on after the subscriber call whose
// reference it was made from.
engine::Task<void> OnlinePlayerGachaExecute::OnReceiveGachaExecute(WSSyncDataWithRawData record) {
  if (!onlinePlayer_ || record.uid != onlinePlayer_->UserId()) co_return;
  SyncGachaExecutetData data;
  try {
    data = WSSyncData<SyncGachaExecutetData>::ConvertTo(record.GetRawData());
  } catch (const std::exception& e) {
    // A payload that cannot be converted costs only this one replay; the subscription goes on.
    engine::Debug::LogWarning("gacha: skipped a throw of uid {}: {}", record.uid, e.what());
    co_return;
  }
  // Read once, so the length of a run is fixed at its start. With a count of 3 the throws come at
  // 0, 0.3 and 0.6 s and the effect at 0.9 s, because the pause follows the last throw too.
  const int32_t count = fieldItems_->RequiredItemCount();
  for (int32_t i = 0; i < count; ++i) {
    ItemThrow(data.gachaBoxPosition);
    auto pause = engine::DelaySeconds(ThrowIntervalSeconds, DestroyToken());
    co_await pause;
  }
  onlinePlayer_->PlayGetItemEffect();
}

void OnlinePlayerGachaExecute::ItemThrow(engine::Vector3 gachaBoxPosition) {
  engine::SceneObject* original = fieldItems_->FieldItemObject();
  if (!original) return;
  engine::SceneObject* copy =
      engine::Instantiate(original, nullptr, transform().position(), engine::Quaternion::Identity());
  copy->SetActive(true);
  const engine::Transform* parent = original->transform().parent();
  // The copy is made without a parent, so the scale of the original's direct parent is multiplied
  // in by hand; the original's own local scale plays no part.
  copy->transform().SetLocalScale((parent ? parent->localScale() : engine::Vector3::One()) *
                                  FieldItemRepository::ItemScaleOffset);
  copy->transform().SetRotation(original->transform().rotation());
  StartItemJump(*copy, gachaBoxPosition, 3.f, 1.f, {});
}

}  // namespace hv
