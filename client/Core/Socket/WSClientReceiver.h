#pragma once
// WSClientReceiver: the receiving side of an area scene's game records. Each text the
// room channel delivers is split into records; a record goes on only when the server's
// stamp allows it: the sender is the stamped connection (a record naming another uid
// is forged and dropped), not this client, not blocked, not one of our own AI players,
// and an operator kind only in a frame the server marked as an operator's. In a frame
// the server marked as AI records, each record keeps the uid of the AI character it is
// about (the server lets each sender own only uids nobody else uses), its simulating
// client is kept as `aiOwnerUid`, and our own AI characters' copies are dropped. Accepted
// records are posted to the main thread's context and published on the stream of
// their kind, in arrival order: never inside the channel's delivery, but in the frame
// it happened in (the loop runs what its Input phase posted before FixedStep and
// Update). Bad records are logged and skipped, their neighbours in a batch still go on.
//
//   hv::WSClientReceiver receiver(engine::FrameLoop::Current().GetPostTarget());
//   receiver.Subscribe(hv::WSDataType::TextChat, [](const hv::WSSyncDataWithRawData& r) {
//     auto line = hv::WSSyncData<hv::TextChatData>::ConvertTo(r.GetRawData());
//   }).AddTo(this);
//
// Main thread only.

#include "Core/Data/Socket/WSSyncData.h"
#include "Core/Socket/IRoomChannel.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hv {

struct RecordHeader;

class WSClientReceiver {
 public:
  using Callback = std::function<void(const WSSyncDataWithRawData&)>;

  // Subscribes to the room channel's delivered texts at once.
  explicit WSClientReceiver(std::shared_ptr<engine::FrameLoop::PostTarget> mainContext);
  ~WSClientReceiver();
  WSClientReceiver(const WSClientReceiver&) = delete;
  WSClientReceiver& operator=(const WSClientReceiver&) = delete;

  // Runs on the main thread for each dispatched record of the kind; an error it raises
  // is logged and the next record still goes out. Empty for a number that is no kind.
  engine::Disposable Subscribe(WSDataType wsDataType, Callback callback);

  // Blocks the account behind the uid for the rest of the run.
  static void AddBlockedUser(uint32_t uid);
  static void AddEnemyAIUid(uint32_t uid);
  static void RemoveEnemyAIUid(uint32_t uid);

  // A record made on this client, published before returning; no filter applies.
  void SendLocalMessage(std::string_view json);
  // Entry for each delivered text.
  void OnMessage(const RoomChannelText& text);

  void SwitchGhostMode();
  bool IsGhostMode() const { return isGhostMode_; }

  // Stops taking texts and empties the AI set; blocked users stay blocked.
  void Dispose();

 private:
  struct Streams {
    std::array<engine::Subject<WSSyncDataWithRawData>, kWSDataTypeCount> subjects;
    void Publish(const WSSyncDataWithRawData& record);
  };
  static std::size_t IndexOf(WSDataType kind);
  // The record if this client takes it from that frame; none (logged) otherwise.
  std::optional<WSSyncDataWithRawData> Accept(std::string record, const RoomChannelText& frame) const;
  // A record of an AI-driven character another client simulates.
  std::optional<WSSyncDataWithRawData> AcceptAI(WSSyncDataWithRawData record, const RecordHeader& header,
                                                std::string text, const RoomChannelText& frame) const;

  std::shared_ptr<Streams> streams_ = std::make_shared<Streams>();
  std::shared_ptr<engine::FrameLoop::PostTarget> mainContext_;
  bool isGhostMode_ = false;
  engine::CompositeDisposable disposable_;
  std::vector<std::string> scratch_;
};

}  // namespace hv
