#pragma once
// WSClientReceiver: the receiving side of an area scene's game records. Each text the
// room channel delivers is split into records; a record goes on only when the server's
// stamp allows it: the sender is the stamped connection (a record naming another uid
// is forged and dropped), not this client, not blocked, not one of our own AI players,
// and an operator kind only in a frame the server marked as an operator's. In a frame
// the server marked as AI records, each record keeps the uid of the AI character it is
// about (the server lets each sender own only uids nobody else uses), its simulating
// client is kept as `aiOwnerUid`, and our own AI characters' copies are dropped. A record
// that came by direct message goes on only from a player present in this area's table.
// Accepted records are queued and published on the stream of their kind, in arrival
// order, from the main thread's context: never inside the channel's delivery, but in
// the frame it happened in (the loop runs what its Input phase posted before FixedStep
// and Update). A frame publishes at most kRecordsPerFrame records (and stops early once
// kFrameTimeBudget is spent); the rest wait for the next frames, order kept. The queue
// is bounded, in all and per sending account, so that no peer's flood can stall the
// frame or hold the memory: what does not fit is dropped, with one log line a second.
// Bad records are logged and skipped, their neighbours in a batch still go on.
//
//   hv::WSClientReceiver receiver(engine::FrameLoop::Current().GetPostTarget(), {filter, channel, debugMenu});
//   receiver.Subscribe(hv::WSDataType::TextChat, [](const hv::WSSyncDataWithRawData& r) {
//     auto line = hv::WSSyncData<hv::TextChatData>::ConvertTo(r.GetRawData());
//   }).AddTo(this);
//
// Main thread only.

#include "Core/Records/Socket/WSSyncData.h"
#include "Core/Room/Socket/IRoomChannel.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hv {

struct RecordHeader;
class IDebugMenuClicks;
class RoomSenderFilter;

class WSClientReceiver {
 public:
  using Callback = std::function<void(const WSSyncDataWithRawData&)>;

  // A room of 1,000 players sends about 340 records a frame at 30 fps.
  static constexpr std::size_t kRecordsPerFrame = 512;
  static constexpr std::chrono::milliseconds kFrameTimeBudget{8};
  static constexpr std::size_t kMaxPendingRecords = 8192;
  static constexpr std::size_t kMaxPendingBytes = 8u << 20;
  // Per sending account (per uid when the server named none).
  static constexpr std::size_t kMaxPendingPerSender = 512;
  // A chat record longer than this is dropped before its payload is parsed: a line is
  // cut to 400 UTF-16 units anyway (ChatLineGuard.h), which with its JSON escapes, name
  // and icon address stays far below it, and a 700 KB record took a frame to parse.
  static constexpr std::size_t kMaxTextChatRecordBytes = 16u << 10;

  // What the receiver works with, handed in by the area's room channel.
  struct Collaborators {
    RoomSenderFilter* filter = nullptr;  // the run's sender rules, which outlive the receiver
    IRoomChannel* channel = nullptr;
    IDebugMenuClicks* debugMenu = nullptr;  // development builds, once the setup scene added its pages
  };

  // Subscribes to the channel's delivered texts at once.
  WSClientReceiver(std::shared_ptr<engine::FrameLoop::PostTarget> mainContext, Collaborators with);
  ~WSClientReceiver();
  WSClientReceiver(const WSClientReceiver&) = delete;
  WSClientReceiver& operator=(const WSClientReceiver&) = delete;

  // Runs on the main thread for each dispatched record of the kind; an error it raises
  // is logged and the next record still goes out. Empty for a number that is no kind.
  engine::Disposable Subscribe(WSDataType wsDataType, Callback callback);

  // Blocks the account behind the uid for the rest of the run.
  static void AddBlockedUser(uint32_t uid);
  void AddEnemyAIUid(uint32_t uid);
  void RemoveEnemyAIUid(uint32_t uid);

  // A record made on this client, published before returning; no filter applies.
  void SendLocalMessage(std::string_view json);
  // Entry for each delivered text.
  void OnMessage(const RoomChannelText& text);

  void SwitchGhostMode();
  bool IsGhostMode() const { return isGhostMode_; }

  // Records accepted and not yet published.
  std::size_t PendingCount() const { return streams_->pending.size(); }

  // Stops taking texts and empties the AI set; blocked users stay blocked.
  void Dispose();

 private:
  // Lives as long as posts and the continuation that still reach it: records queued
  // when the receiver goes are still published.
  struct Streams {
    struct Pending {
      WSSyncDataWithRawData record;
      int64_t senderKey = 0;
    };
    // Made at a kind's first subscriber: an area's channel listens to a few of them.
    std::array<std::unique_ptr<engine::Subject<WSSyncDataWithRawData>>, kWSDataTypeCount> subjects;
    std::deque<Pending> pending;
    std::unordered_map<int64_t, std::size_t> pendingBySender;
    std::size_t pendingBytes = 0;
    // This frame's share of the budget.
    int64_t frame = -1;
    std::size_t publishedThisFrame = 0;
    std::chrono::steady_clock::duration spentThisFrame{};
    bool posted = false;      // a post to drain is on its way
    bool continuing = false;  // a drain is scheduled for the next frames
    // Drops not yet logged, logged at most once a second.
    std::size_t dropped = 0;
    std::chrono::steady_clock::time_point lastDropLog{};

    void Publish(const WSSyncDataWithRawData& record);
    // Queues the record unless a bound forbids it.
    bool Enqueue(WSSyncDataWithRawData record);
    // Publishes what this frame's budget allows; true when nothing is left.
    bool Drain();
  };
  static std::size_t IndexOf(WSDataType kind);
  // The record if this client takes it from that frame; none (logged) otherwise.
  std::optional<WSSyncDataWithRawData> Accept(std::string record, const RoomChannelText& frame) const;
  // A record of an AI-driven character another client simulates.
  std::optional<WSSyncDataWithRawData> AcceptAI(WSSyncDataWithRawData record, const RecordHeader& header,
                                                std::string text, const RoomChannelText& frame) const;

  std::shared_ptr<Streams> streams_ = std::make_shared<Streams>();
  std::shared_ptr<engine::FrameLoop::PostTarget> mainContext_;
  engine::FrameLoop* loop_ = nullptr;
  // The run's sender rules, which outlive the area's receiver (taken once, not per record).
  RoomSenderFilter* filter_;
  bool isGhostMode_ = false;
  engine::CompositeDisposable disposable_;
  std::vector<std::string> scratch_;
};

}  // namespace hv
