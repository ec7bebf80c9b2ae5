/*
 * Subscribes once per record kind to the receiver and passes each record on to the stream of its
 * uid in that kind's table. A stream is created by the first subscription for a uid and removed
 * when a record finds it without observers.
 */
#include "Core/Room/Socket/WSClientOnlinePlayerReceiver.h"

namespace hv {

WSClientOnlinePlayerReceiver::WSClientOnlinePlayerReceiver(WSClientReceiver& wsClientReceiver) {
  const std::pair<WSDataType, Table> kinds[] = {{WSDataType::Jump, kJump},
                                                {WSDataType::Move, kMove},
                                                {WSDataType::Info, kInfo},
                                                {WSDataType::Customize, kCustomize},
                                                {WSDataType::Animation, kAnimation}};
  for (const auto& [kind, table] : kinds) {
    // A plain copy, since a lambda cannot capture a structured binding before C++20.
    const Table t = table;
    cd_.Add(wsClientReceiver.Subscribe(kind, [this, t](const WSSyncDataWithRawData& r) { Publish(t, r); }));
  }
}

engine::Disposable WSClientOnlinePlayerReceiver::On(Table table, uint32_t uid, Callback callback) {
  return tables_[table][uid].AsObservable().Subscribe(std::move(callback));
}

void WSClientOnlinePlayerReceiver::Publish(Table table, const WSSyncDataWithRawData& record) {
  // Looked up with find, because operator[] would create a stream for each uid that sends.
  auto it = tables_[table].find(record.uid);
  if (it == tables_[table].end()) return;
  // A player that has left keeps no stream: the table does not grow with every uid seen.
  if (!it->second.HasObservers()) {
    tables_[table].erase(it);
    return;
  }
  it->second.OnNext(record);
}

}  // namespace hv
