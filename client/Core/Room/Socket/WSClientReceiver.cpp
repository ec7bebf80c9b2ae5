/*
 * Turns texts from the room channel into typed records for subscribers. OnMessage splits a text,
 * Accept judges each record by the frame's stamp and the sender filter, and Enqueue puts those
 * that pass into a bounded queue. Work posted to the main context drains that queue within a
 * per-frame budget, and Publish hands each record to the subject of its kind. Records given to
 * SendLocalMessage skip both the checks and the queue. The queue and the subjects sit in Streams,
 * which the posted work holds instead of the receiver.
 */
#include "Core/Room/Socket/WSClientReceiver.h"

#include "Core/Services/SaveData/UserDataKey.h"
#include "Core/Records/Socket/RecordText.h"
#include "Core/Services/Debug/IDebugMenuClicks.h"
#include "Core/Room/Socket/IOnlineUsersManager.h"
#include "Core/Room/Socket/RoomSenderFilter.h"
#include "Core/Room/Socket/WSClientData.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Storage/Preferences.h"

#include <algorithm>

namespace hv {

// Must run where FrameLoop::Current() is the loop that should carry on the draining. The filter
// and the channel are required; without a debug menu the ghost mode switch is just not wired.
WSClientReceiver::WSClientReceiver(std::shared_ptr<engine::FrameLoop::PostTarget> mainContext, Collaborators with)
    : mainContext_(std::move(mainContext)), loop_(&engine::FrameLoop::Current()), filter_(with.filter) {
  if (!with.filter || !with.channel) throw engine::ArgumentNullException("WSClientReceiver: a filter and a channel");
  disposable_.Add(with.channel->OnMessageObservable().Subscribe([this](const RoomChannelText& text) { OnMessage(text); }));
  if (with.debugMenu) {
    disposable_.Add(with.debugMenu->OnClickSwitchGhostMode().Subscribe([this](engine::Unit) { SwitchGhostMode(); }));
  }
}

WSClientReceiver::~WSClientReceiver() { Dispose(); }

// The binary search needs AllWSDataTypes in ascending order. A kind outside that list would give a
// neighbour's index or one past the end, so callers pass known kinds.
std::size_t WSClientReceiver::IndexOf(WSDataType kind) {
  const auto& all = AllWSDataTypes();
  return static_cast<std::size_t>(std::lower_bound(all.begin(), all.end(), kind) - all.begin());
}

engine::Disposable WSClientReceiver::Subscribe(WSDataType wsDataType, Callback callback) {
  // An unknown kind gets an empty disposable and its callback never runs; this check also keeps
  // IndexOf within range.
  if (!ToWSDataType(static_cast<int32_t>(wsDataType))) return {};
  auto& subject = streams_->subjects[IndexOf(wsDataType)];
  if (!subject) subject = std::make_unique<engine::Subject<WSSyncDataWithRawData>>();
  return subject->AsObservable().Subscribe(std::move(callback));
}

void WSClientReceiver::AddBlockedUser(uint32_t uid) { ServiceLocator::Get<RoomSenderFilter>()->BlockUid(uid); }
void WSClientReceiver::AddEnemyAIUid(uint32_t uid) { filter_->AddEnemyAIUid(uid); }
void WSClientReceiver::RemoveEnemyAIUid(uint32_t uid) { filter_->RemoveEnemyAIUid(uid); }

// A std::exception from a handler is logged and stops here, so Drain goes on with the next record.
void WSClientReceiver::Streams::Publish(const WSSyncDataWithRawData& record) {
  try {
    // A kind nobody has listened to has nobody to tell.
    if (auto& subject = subjects[IndexOf(record.ua)]) subject->OnNext(record);
  } catch (const std::exception& e) {
    engine::Debug::LogError("room channel: a handler of a {} record failed: {}", MemberName(record.ua), e.what());
  }
}

// Returns false and drops the new record when the queue's count, its bytes or the sender's share
// is used up; records already waiting are kept.
bool WSClientReceiver::Streams::Enqueue(WSSyncDataWithRawData record) {
  // The operator speaks for the server and is not held to a peer's share.
  const int64_t key = record.fromOperator ? 0
                      : record.senderUserId != 0 ? record.senderUserId
                                                 : -static_cast<int64_t>(record.aiOwnerUid ? record.aiOwnerUid : record.uid);
  const std::size_t bytes = record.rawData.size();
  // operator[] creates a zero entry for a new sender, so a refusal has to erase it again or the
  // map would grow with senders that have nothing waiting.
  std::size_t& ofSender = pendingBySender[key];
  const bool fits = pending.size() < kMaxPendingRecords && pendingBytes + bytes <= kMaxPendingBytes &&
                    (key == 0 || ofSender < kMaxPendingPerSender);
  if (!fits) {
    if (ofSender == 0) pendingBySender.erase(key);
    ++dropped;
    const auto now = std::chrono::steady_clock::now();
    // At most one warning a second; `dropped` gathers the refusals since the last one.
    if (now - lastDropLog >= std::chrono::seconds(1)) {
      engine::Debug::LogWarning("room channel: {} records dropped, {} waiting: more than a frame can take", dropped,
                                pending.size());
      dropped = 0;
      lastDropLog = now;
    }
    return false;
  }
  ++ofSender;
  pendingBytes += bytes;
  pending.push_back(Pending{std::move(record), key});
  return true;
}

// Publishes waiting records in order of arrival and returns true once none is left. The count and
// the time spent are kept per frame number, so a second call in the same frame gets only what the
// first left of the budget.
bool WSClientReceiver::Streams::Drain() {
  const int64_t now = engine::Time::frameCount();
  if (now != frame) {
    frame = now;
    publishedThisFrame = 0;
    spentThisFrame = {};
  }
  const auto start = std::chrono::steady_clock::now();
  while (!pending.empty() && publishedThisFrame < kRecordsPerFrame) {
    // The time check is skipped for a frame's first record, so the queue moves on even when one
    // handler takes longer than the whole budget.
    if (publishedThisFrame > 0 && spentThisFrame + (std::chrono::steady_clock::now() - start) >= kFrameTimeBudget) break;
    Pending next = std::move(pending.front());
    pending.pop_front();
    // The byte and sender counts are brought up to date before publishing, so they match the queue
    // while handlers run.
    pendingBytes -= next.record.rawData.size();
    if (auto it = pendingBySender.find(next.senderKey); it != pendingBySender.end() && --it->second == 0) {
      pendingBySender.erase(it);
    }
    ++publishedThisFrame;
    Publish(next.record);
  }
  spentThisFrame += std::chrono::steady_clock::now() - start;
  return pending.empty();
}

// Delivers at once, inside the call. Text that does not read or has an unknown kind is ignored
// without a log.
void WSClientReceiver::SendLocalMessage(std::string_view json) {
  auto header = ReadRecordHeader(json);
  if (!header) return;
  auto kind = ToWSDataType(header->ua);
  if (!kind) return;
  WSSyncDataWithRawData record;
  record.ua = *kind;
  record.uid = header->uid;
  record.time = header->time;
  record.rawData = std::string(json);
  streams_->Publish(record);
}

// Decides on one record and returns nothing when it is dropped. The uid in the text is the
// sender's own claim; the frame's senderUid is the server's stamp, and the checks below compare
// the two. The order matters: operator frames leave before the player checks, and AI records
// before the uid comparison, which they would fail.
std::optional<WSSyncDataWithRawData> WSClientReceiver::Accept(std::string text, const RoomChannelText& frame) const {
  auto header = ReadRecordHeader(text);
  if (!header) {
    engine::Debug::LogWarning("room channel: skipped a record that does not read ({} bytes)", text.size());
    return std::nullopt;
  }
  auto kind = ToWSDataType(header->ua);
  if (!kind) {
    engine::Debug::LogWarning("room channel: skipped a record of unknown kind {}", header->ua);
    return std::nullopt;
  }
  if (*kind == WSDataType::TextChat && text.size() > kMaxTextChatRecordBytes) {
    engine::Debug::LogWarning("room channel: dropped a chat record of {} bytes from uid {}: longer than any line",
                              text.size(), frame.senderUid);
    return std::nullopt;
  }
  WSSyncDataWithRawData record;
  record.ua = *kind;
  record.time = header->time;
  record.senderUserId = frame.senderUserId;
  record.fromOperator = frame.fromOperator;
  if (frame.fromOperator) {
    // The operator speaks for the server; it is no player to filter.
    record.uid = header->uid;
    record.rawData = std::move(text);
    return record;
  }
  if (IsOperatorKind(*kind)) {
    engine::Debug::LogWarning("room channel: dropped a {} record of uid {}: only operators send it", MemberName(*kind),
                              frame.senderUid);
    return std::nullopt;
  }
  const uint32_t sender = frame.senderUid;
  if (sender == 0) return std::nullopt;  // not stamped: nobody to answer for it
  if (frame.direct) {
    // A direct message skips the room's relay: only someone standing here may send one.
    auto* users = ServiceLocator::TryGet<IOnlineUsersManager>();
    if (!users || !users->FindOnlinePlayer(sender)) {
      engine::Debug::LogWarning("room channel: dropped a direct {} record of uid {}, who is not in this area",
                                MemberName(*kind), sender);
      return std::nullopt;
    }
  }
  if (frame.fromAI) return AcceptAI(std::move(record), *header, std::move(text), frame);
  // A player's record must carry its sender's uid: one that says 8 in a frame stamped 7 is
  // dropped.
  if (header->uid != sender) {
    engine::Debug::LogWarning("room channel: dropped a record claiming uid {} sent by uid {}", header->uid, sender);
    return std::nullopt;
  }
  // The server's echo of the local player's own records passes in ghost mode only.
  if (!isGhostMode_ && sender == WSClientData::UIDValue()) return std::nullopt;
  RoomSenderFilter* filter = filter_;
  // Noted before the question is asked, so that a block set on the uid alone reaches the account
  // with this very frame.
  filter->NoteSender(sender, frame.senderUserId);
  if (filter->IsBlocked(sender, frame.senderUserId) || filter->IsEnemyAI(sender)) return std::nullopt;
  record.uid = sender;
  record.rawData = std::move(text);
  return record;
}

std::optional<WSSyncDataWithRawData> WSClientReceiver::AcceptAI(WSSyncDataWithRawData record,
                                                               const RecordHeader& header, std::string text,
                                                               const RoomChannelText& frame) const {
  const uint32_t sender = frame.senderUid;
  // An AI player needs a uid of its own: neither 0, nor its owner's, nor the local player's.
  if (header.uid == 0 || header.uid == sender || header.uid == WSClientData::UIDValue()) {
    engine::Debug::LogWarning("room channel: dropped an AI record of uid {} sent by uid {}", header.uid, sender);
    return std::nullopt;
  }
  if (!isGhostMode_ && sender == WSClientData::UIDValue()) return std::nullopt;
  RoomSenderFilter* filter = filter_;
  filter->NoteSender(sender, frame.senderUserId);
  // Our own minions come back from the server too: they were delivered locally.
  if (filter->IsBlocked(sender, frame.senderUserId) || filter->IsEnemyAI(header.uid)) return std::nullopt;
  record.uid = header.uid;
  record.aiOwnerUid = sender;
  record.rawData = std::move(text);
  return record;
}

// Runs inside the channel's delivery, so it only checks and queues. The split records of a batch
// land in `scratch_`, which is reused from text to text.
void WSClientReceiver::OnMessage(const RoomChannelText& text) {
  bool queued = false;
  switch (SplitRecordText(text.data, scratch_)) {
    case RecordTextKind::Invalid:
      engine::Debug::LogWarning("room channel: skipped a text that is not a JSON object ({} bytes)", text.data.size());
      return;
    case RecordTextKind::Record:
      if (auto record = Accept(text.data, text)) queued = streams_->Enqueue(std::move(*record));
      break;
    case RecordTextKind::Batch:
      for (std::string& one : scratch_) {
        // Enqueue stands left of the ||: the other way round, the first queued record would
        // short-circuit the rest of the batch.
        if (auto record = Accept(std::move(one), text)) queued = streams_->Enqueue(std::move(*record)) || queued;
      }
      scratch_.clear();
      break;
  }
  if (!queued || streams_->posted) return;
  // Published from the main context's queue, never inside the channel's delivery (one
  // post serves every text until it runs); what the frame's budget leaves goes on from
  // the next frames' Input.
  streams_->posted = true;
  mainContext_->Post([streams = streams_, loop = loop_] {
    // Cleared before draining, so a text that arrives while handlers run can post again.
    streams->posted = false;
    // While an Input continuation is active it finishes the queue itself; a second one is not
    // scheduled.
    if (streams->Drain() || streams->continuing) return;
    streams->continuing = true;
    loop->Schedule(engine::Phase::Input, [streams] {
      // False keeps the continuation for the next frame, true ends it once the queue is empty.
      if (!streams->Drain()) return false;
      streams->continuing = false;
      return true;
    });
  });
}

// Acts on records accepted from now on; those already queued are not checked again.
void WSClientReceiver::SwitchGhostMode() {
  isGhostMode_ = !isGhostMode_;
  engine::Preferences::Default().SetInt(DebugDataKey::GetGhostModeEnabledKey(), isGhostMode_ ? 1 : 0);
}

// The filter outlives this receiver, so the AI uids are cleared here while the blocks stay for the
// run.
void WSClientReceiver::Dispose() {
  disposable_.Dispose();
  // None when the app's services were shut down before the scene: nothing to empty then.
  if (auto* filter = ServiceLocator::TryGet<RoomSenderFilter>()) filter->ClearEnemyAIUids();
}

}  // namespace hv
