#pragma once
// WSClientOnlinePlayerReceiver: the per-sender fan-out of the records that drive remote
// players (Jump, Move, Info, Customize, Animation). Each remote player subscribes with
// its own uid; records of a uid nobody subscribed to in this scene are dropped.
//
//   online.SubscribeMove(uid, [](const hv::WSSyncDataWithRawData& r) { ... }).AddTo(player);
//
// Main thread only.

#include "Core/Room/Socket/WSClientReceiver.h"

#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

namespace hv {

class WSClientOnlinePlayerReceiver {
 public:
  using Callback = std::function<void(const WSSyncDataWithRawData&)>;

  explicit WSClientOnlinePlayerReceiver(WSClientReceiver& wsClientReceiver);
  ~WSClientOnlinePlayerReceiver() { Dispose(); }
  WSClientOnlinePlayerReceiver(const WSClientOnlinePlayerReceiver&) = delete;
  WSClientOnlinePlayerReceiver& operator=(const WSClientOnlinePlayerReceiver&) = delete;

  engine::Disposable SubscribeJump(uint32_t uid, Callback callback) { return On(kJump, uid, std::move(callback)); }
  engine::Disposable SubscribeMove(uint32_t uid, Callback callback) { return On(kMove, uid, std::move(callback)); }
  engine::Disposable SubscribeInfo(uint32_t uid, Callback callback) { return On(kInfo, uid, std::move(callback)); }
  engine::Disposable SubscribeCustomize(uint32_t uid, Callback callback) {
    return On(kCustomize, uid, std::move(callback));
  }
  engine::Disposable SubscribeAnimation(uint32_t uid, Callback callback) {
    return On(kAnimation, uid, std::move(callback));
  }

  // Ends the subscriptions to the receiver; the per-uid streams stay.
  void Dispose() { cd_.Dispose(); }

 private:
  enum Table { kJump, kMove, kInfo, kCustomize, kAnimation, kTables };
  engine::Disposable On(Table table, uint32_t uid, Callback callback);
  void Publish(Table table, const WSSyncDataWithRawData& record);

  std::array<std::unordered_map<uint32_t, engine::Subject<WSSyncDataWithRawData>>, kTables> tables_;
  engine::CompositeDisposable cd_;
};

}  // namespace hv
