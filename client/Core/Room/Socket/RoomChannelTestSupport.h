#pragma once
// FakeRoomChannel: a room channel for tests of the records, presence and chat: it keeps
// every frame it is handed, is alive while `alive` says so, can refuse the next sends,
// and delivers texts as if the server had relayed them with its stamp.
//
//   auto* channel = new hv::testing::FakeRoomChannel();
//   hv::ServiceLocator::Add<hv::IRoomChannel>(channel);
//   channel->Deliver(batchText, /*senderUid=*/7, /*senderUserId=*/70);
//   EXPECT_EQ(channel->frames.back().action, "bmsg");

#include "Core/Room/Socket/IRoomChannel.h"

#include "engine/Reactive/Subject.h"

#include <string>
#include <vector>

namespace hv::testing {

class FakeRoomChannel : public IRoomChannel {
 public:
  struct Frame {
    std::string action;  // "bmsg", "msg", "dm", "chat", "status", "group-matching", "room-matching"
    std::string room;
    std::string hn;
    std::string data;
    std::string roomKey;  // status only
  };

  bool alive = true;
  int refuseNext = 0;  // sends to refuse, as a channel that went down under the call
  int64_t nowMs = 1700000000000;
  std::vector<Frame> frames;
  int reconnectChecks = 0;

  bool IsAlive() const override { return alive; }
  int64_t ServerTimeMs() const override { return nowMs; }

  engine::Task<bool> Send(std::string room, std::string hn, std::string data) override {
    co_return Take("bmsg", std::move(room), std::move(hn), std::move(data));
  }
  engine::Task<bool> SendNoDelay(std::string room, std::string hn, std::string data) override {
    co_return Take("msg", std::move(room), std::move(hn), std::move(data));
  }
  engine::Task<bool> SendDirectMessage(uint32_t toUid, std::string hn, std::string data) override {
    co_return Take("dm", std::to_string(toUid), std::move(hn), std::move(data));
  }
  engine::Task<bool> SendTextChat(std::string room, std::string hn, std::string data) override {
    co_return Take("chat", std::move(room), std::move(hn), std::move(data));
  }
  engine::Task<void> SendStatus(std::string roomKey, std::string room, std::string hn, int32_t, std::string,
                                std::string, std::string, AppEnvironment) override {
    joined = room;
    if (alive) frames.push_back({"status", std::move(room), std::move(hn), "", std::move(roomKey)});
    co_return;
  }
  engine::Task<void> SendGroupMatching(std::string room, std::string hn, std::string type, std::string,
                                       std::string) override {
    frames.push_back({"group-matching", std::move(room), std::move(hn), std::move(type), ""});
    co_return;
  }
  engine::Task<void> SendRoomMatching(std::string room, std::string hn, std::string type, std::string) override {
    frames.push_back({"room-matching", std::move(room), std::move(hn), std::move(type), ""});
    co_return;
  }
  engine::Task<void> ReconnectIfNeeded() override {
    ++reconnectChecks;
    co_return;
  }
  engine::Observable<RoomChannelText> OnMessageObservable() const override { return messages.AsObservable(); }
  engine::Observable<engine::Unit> OnOpenedObservable() const override { return opened.AsObservable(); }
  engine::Observable<engine::Unit> OnClosedObservable() const override { return closed.AsObservable(); }

  void Deliver(std::string data, uint32_t senderUid, int64_t senderUserId = 0, bool fromOperator = false) {
    messages.OnNext(RoomChannelText{std::move(data), senderUid, senderUserId, fromOperator});
  }
  // A frame of AI records as the server relays it: each record keeps its own uid.
  void DeliverAI(std::string data, uint32_t senderUid, int64_t senderUserId = 0) {
    messages.OnNext(RoomChannelText{std::move(data), senderUid, senderUserId, false, true});
  }
  // A direct message ("dm") as the server relays it.
  void DeliverDirect(std::string data, uint32_t senderUid, int64_t senderUserId = 0) {
    messages.OnNext(RoomChannelText{std::move(data), senderUid, senderUserId, false, false, true});
  }
  void Open() {
    alive = true;
    opened.OnNext(engine::Unit{});
  }
  void Close() {
    alive = false;
    closed.OnNext(engine::Unit{});
  }
  std::vector<Frame> FramesOf(const std::string& action) const {
    std::vector<Frame> out;
    for (const Frame& f : frames) {
      if (f.action == action) out.push_back(f);
    }
    return out;
  }

  std::string joined;  // the room of the last status, as the service records it
  engine::Subject<RoomChannelText> messages;
  engine::Subject<engine::Unit> opened;
  engine::Subject<engine::Unit> closed;

 private:
  bool Take(const char* action, std::string room, std::string hn, std::string data) {
    if (!alive) return false;
    if (refuseNext > 0) {
      --refuseNext;
      return false;
    }
    frames.push_back({action, std::move(room), std::move(hn), std::move(data), ""});
    return true;
  }
};

}  // namespace hv::testing
