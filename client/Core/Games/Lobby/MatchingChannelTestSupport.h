#pragma once
// FakeMatchingChannel: a lobby channel for tests: it keeps every matching message it
// is handed and delivers replies as if the server had sent them with its stamp.
//
//   auto channel = std::make_shared<hv::testing::FakeMatchingChannel>(17);
//   presenter->Constructor(channel, nullptr, nullptr);
//   channel->DeliverGroup("group-matching-info", {"17", "205"});
//   channel->DeliverGroup("group-matching-msg", {}, json, /*sender=*/205);

#include "Core/Games/Lobby/LobbyMessages.h"
#include "Core/Games/Lobby/MatchingChannel.h"

#include "engine/Async/Waits.h"
#include "engine/Reactive/Subject.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hv::testing {

class FakeMatchingChannel : public IMatchingChannel {
 public:
  struct Sent {
    WSMatchingType type;
    std::string groupId;
    std::string json;
  };

  explicit FakeMatchingChannel(uint32_t uid) : uid(uid) {}

  // A send is recorded at once and completes in the next frame, as a socket's would;
  // an information request is answered then with `infoMembers` (and `infoHost`, else
  // the lowest of them) when they are set.
  engine::Task<void> SendGroupMatching(WSMatchingType type, std::string groupId, std::string json) override {
    sent.push_back({type, groupId, std::move(json)});
    auto next = engine::NextFrame();
    co_await next;
    if (type == WSMatchingType::GroupMatchingInfo && infoMembers) {
      DeliverGroup("group-matching-info", *infoMembers, "", 0, groupId, infoHost);
    }
  }
  engine::Task<void> SendRoomMatching(WSMatchingType type, std::string json) override {
    sent.push_back({type, "", std::move(json)});
    auto next = engine::NextFrame();
    co_await next;
  }
  engine::Observable<GroupMatchingData::Data> OnGroupMessageObservable() const override {
    return group.AsObservable();
  }
  engine::Observable<RoomMatchingData::Data> OnRoomMessageObservable() const override { return room.AsObservable(); }
  uint32_t LocalUid() const override { return uid; }

  // The host is the server's word: `host`, else the lowest uid of `members` as the
  // earliest member here.
  void DeliverGroup(std::string type, std::vector<std::string> members, std::string json = "", uint32_t sender = 0,
                    std::string groupId = "", std::optional<std::string> host = std::nullopt) {
    GroupMatchingData::Data data(std::move(type), std::move(groupId), std::move(json));
    const std::optional<uint32_t> lowest = LowestUid(members);
    data.host = host ? *host : lowest ? std::to_string(*lowest) : std::string();
    data.members = std::move(members);
    data.sender_uid = sender;
    group.OnNext(data);
  }
  std::vector<Sent> SentOf(WSMatchingType type) const {
    std::vector<Sent> out;
    for (const Sent& s : sent) {
      if (s.type == type) out.push_back(s);
    }
    return out;
  }

  uint32_t uid;
  std::optional<std::vector<std::string>> infoMembers;
  std::optional<std::string> infoHost;
  std::vector<Sent> sent;
  engine::Subject<GroupMatchingData::Data> group;
  engine::Subject<RoomMatchingData::Data> room;
};

}  // namespace hv::testing
