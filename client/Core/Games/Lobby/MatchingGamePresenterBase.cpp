/*
 * Turns area entries, a one-second poll and incoming matching messages into the state of one lobby
 * group. Entering an area joins a group, information replies refresh the members and the host
 * role, and the host's broadcast count ends in StartGame, which moves the player to a fresh group
 * and respawns it. The coroutines share currentGroupID, members and isGameReady, and several of
 * them wait for the message handlers to change these fields, which the poll keeps feeding.
 * Constructor must run before Setup, which does nothing without a channel.
 */
#include "Core/Games/Lobby/MatchingGamePresenterBase.h"

#include "Core/Records/Extensions/StringExtension.h"
#include "Core/World/Gimmick/Markers/MarkerGimmicks.h"
#include "Core/World/Gimmick/Shared/GimmickService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Player/CharacterBrain.h"
#include "Core/Room/Socket/WSClientSender.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Data/Uuid.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Reactive/Operators.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace hv {


/* SET-UP */

void MatchingGamePresenterBase::Construct(WSClientSender* sender, ICharacterActor* actor, CharacterBrain* brain,
                                          GimmickService* gimmicks, UserRepositorySlot* user, MiniGameFlags* flags,
                                          WSClientService* client) {
  Constructor(std::make_shared<RoomMatchingChannel>(sender, client), actor, brain, Services{gimmicks, user, flags});
}

void MatchingGamePresenterBase::Constructor(std::shared_ptr<IMatchingChannel> channel, ICharacterActor* actor,
                                            ILocalCharacterBrain* brain, const Services& services) {
  services_ = services;
  channel_ = std::move(channel);
  localPlayer = ComponentRef<ICharacterActor>(actor);
  localPlayerBrain = ComponentRef<ILocalCharacterBrain>(brain);
}

// The game type, the limits and the matching type are read only when an area, a message or a tick
// arrives, so a derived class may set them after calling this in its own Setup.
void MatchingGamePresenterBase::Setup() {
  if (!channel_) {
    engine::Debug::LogError("{}: no room channel: the lobby stays off", object().name());
    return;
  }
  channel_->OnGroupMessageObservable()
      .Subscribe([this](const GroupMatchingData::Data& data) { OnReceiveGroupMatching(data); })
      .AddTo(this);
  channel_->OnRoomMessageObservable()
      .Subscribe([this](const RoomMatchingData::Data& data) { OnReceiveRoomMatching(data); })
      .AddTo(this);
  wsRegularEvent.Set(engine::Observables::Interval(1.0).Subscribe([this](int64_t) {
    // Group matching polls only while in a group; room matching polls from the first second on.
    if (!currentGroupID.empty() || matchingType == MatchingType::Room) {
      SendInfoRequest().Forget();
      RegularlyEvent();
    }
  }));
  StartMatchingAreas().Forget();
}

engine::Task<void> MatchingGamePresenterBase::StartMatchingAreas() {
  auto complete = engine::WaitUntil(
      [this] {
        // A param or importer that is not there yet counts as not complete. Listing the gimmicks
        // before the import has finished could miss matching areas, and the list is taken only
        // once.
        AreaImporter* importer = param() ? param()->AreaImporter.Get() : nullptr;
        return importer != nullptr && importer->IsComplete();
      },
      DestroyToken());
  co_await complete;
  if (services_.gimmicks == nullptr) co_return;
  const auto areas = services_.gimmicks->GetGimmickList<MatchingArea>();
  engine::Debug::LogDebug("lobby: {} matching areas", areas.size());
  for (MatchingArea* area : areas) {
    area->OnEnter().Subscribe([this](int32_t number) { OnEnterMatchingArea(number); }).AddTo(this);
    area->OnExit().Subscribe([this](int32_t number) { OnExitMatchingArea(number); }).AddTo(this);
  }
}

void MatchingGamePresenterBase::OnEnterMatchingArea(int32_t roomNumber) {
  engine::Debug::LogDebug("lobby: entered matching area {}", roomNumber);
  // The number is stored before the join completes, so entering the same area again while the
  // sends are under way does not join twice. Game type "test" and room 0 give the group
  // "matching-test-0".
  if (roomNumber == currentMatchingGroupNumber) return;
  currentMatchingGroupNumber = roomNumber;
  waitingTime = 0;
  isHost = false;
  JoinGroup(std::string(MatchingGroupPrefix) + gameType + "-" + std::to_string(roomNumber)).Forget();
}

// Leaves only for the area that was joined last, and only while still in a waiting group. The
// match's group id lacks the "matching-" prefix, so being respawned out of the area does not take
// the player out of the match.
void MatchingGamePresenterBase::OnExitMatchingArea(int32_t roomNumber) {
  if (roomNumber == currentMatchingGroupNumber && IsMatchingRoom()) LeaveCurrentRoom().Forget();
}

// A user set by SetLocalUser wins over the repository's current one. The result is null when
// neither exists.
std::shared_ptr<const IReaderUserData> MatchingGamePresenterBase::LocalUser() const {
  if (localUser_) return localUser_;
  auto user = services_.user ? services_.user->current : nullptr;
  return user ? user->UserData() : nullptr;
}

bool MatchingGamePresenterBase::IsMatchingRoom() const { return currentGroupID.starts_with(MatchingGroupPrefix); }

/* JOINING AND LEAVING */

engine::Task<void> MatchingGamePresenterBase::JoinGroup(std::string groupID) {
  if (currentGroupID == groupID) co_return;
  if (!currentGroupID.empty()) {
    auto leave = channel_->SendGroupMatching(WSMatchingType::GroupMatchingLeave, currentGroupID, "");
    co_await leave;
  }
  auto join = channel_->SendGroupMatching(WSMatchingType::GroupMatchingJoin, groupID, "");
  co_await join;
  // Set once the join has been sent, and before the information request, which is addressed to
  // currentGroupID. Until then arriving messages are still judged against the group being left.
  currentGroupID = groupID;
  auto info = SendInfoRequest();
  co_await info;
  engine::Debug::LogError("Joined group: {}", groupID);
}

engine::Task<void> MatchingGamePresenterBase::JoinRoom() {
  auto join = channel_->SendRoomMatching(WSMatchingType::RoomMatchingJoin, "");
  co_await join;
  auto info = SendInfoRequest();
  co_await info;
}

engine::Task<void> MatchingGamePresenterBase::LeaveCurrentRoom() {
  auto leave = channel_->SendGroupMatching(WSMatchingType::GroupMatchingLeave, currentGroupID, "");
  co_await leave;
  // The state is reset only after the leave, which needed the id. The number -1 lets the same area
  // join again, since OnEnterMatchingArea ignores the number it already holds.
  currentGroupID.clear();
  isHost = false;
  isGameReady = false;
  isGameStarted = false;
  waitingTime = 0;
  currentMatchingGroupNumber = -1;
  members.clear();
  hostUid_ = formerHostUid_ = 0;
  StopWaitingTimer();
  if (auto* view = matchingGameView.Get()) {
    view->UpdateMemberCount(-1, maxMembers);
    view->UpdateWaitingTime(-1);
  }
}

engine::Task<void> MatchingGamePresenterBase::SendInfoRequest() {
  // Lowered before the send, so that a reply arriving while the send is still awaited is not
  // missed. Any message of either stream raises it again, not just the answer to this request.
  isReceivedMatching = false;
  if (matchingType == MatchingType::Group) {
    auto send = channel_->SendGroupMatching(WSMatchingType::GroupMatchingInfo, currentGroupID, "");
    co_await send;
  } else {
    auto send = channel_->SendRoomMatching(WSMatchingType::RoomMatchingInfo, "");
    co_await send;
  }
  auto reply = engine::WaitUntil([this] { return isReceivedMatching; }, DestroyToken());
  co_await reply;
}

/* RECEIVING */

void MatchingGamePresenterBase::OnReceiveGroupMatching(const GroupMatchingData::Data& data) {
  // Raised ahead of the filters below, so a message that is then ignored still ends the wait in
  // SendInfoRequest.
  isReceivedMatching = true;
  if (currentGroupID.empty()) return;
  // StartGame sets isGameReady before it joins the match's group, whose id has no prefix; that
  // lets the match's member lists through here.
  if (!IsMatchingRoom() && !isGameReady) return;
  const std::optional<WSMatchingType> kind = ParseMatchingType(data.type);
  if (!kind) return;
  // The server tells every member of a group the new member list when someone joins or
  // leaves it: taken as group information at once (for this group only: the answer to
  // an earlier group's leave may arrive after the next join), so that the members of a
  // match see it gather in the same frame rather than at their next request.
  const bool membership = (*kind == WSMatchingType::GroupMatchingJoin || *kind == WSMatchingType::GroupMatchingLeave) &&
                          data.group_id == currentGroupID;
  if (*kind == WSMatchingType::GroupMatchingInfo || membership) {
    OnReceiveGroupInfo(data).Forget();
  } else if (*kind == WSMatchingType::GroupMatchingMsg) {
    OnReceiveMsg(data.json, data.sender_uid);
  }
}

void MatchingGamePresenterBase::OnReceiveRoomMatching(const RoomMatchingData::Data& data) {
  isReceivedMatching = true;
  const std::optional<WSMatchingType> kind = ParseMatchingType(data.type);
  if (!kind) return;
  if (*kind == WSMatchingType::RoomMatchingInfo || *kind == WSMatchingType::RoomMatchingJoined) {
    OnReceiveRoomInfo(data);
  } else if (*kind == WSMatchingType::RoomMatchingMsg) {
    OnReceiveMsg(data.json, data.sender_uid);
  }
}

// The data is taken by value because the coroutine may outlive the delivery that called it.
// Members, host and role are all updated before the first wait, so a caller that does not await
// still sees them.
engine::Task<void> MatchingGamePresenterBase::OnReceiveGroupInfo(GroupMatchingData::Data data) {
  members = data.members;
  if (auto* view = matchingGameView.Get()) view->UpdateMemberCount(static_cast<int>(members.size()), maxMembers);
  const bool wasHost = isHost;
  // The host is whom the server names, whatever the uids: a peer cannot pick a low one.
  uint32_t host = 0;
  // A named host counts only when it is in the member list; otherwise host stays 0 and nobody
  // holds the role. The one-element list turns "500" into 500, and a text that is no uid into 0.
  if (!members.empty() && !data.host.empty() &&
      std::find(members.begin(), members.end(), data.host) != members.end()) {
    host = LowestUid({data.host}).value_or(0);  // the uid's text read as a number
  }
  // Only a real change moves the former host. If 17 is replaced by 5, later replies that name 5
  // again leave formerHostUid_ at 17, so its handover is still accepted.
  if (host != hostUid_) {
    formerHostUid_ = hostUid_;
    hostUid_ = host;
  }
  isHost = host != 0 && host == channel_->LocalUid();
  // Only gaining the role begins the delay; the polls that confirm it each second do not.
  if (isHost && !wasHost && !isGameReady) {
    auto later = StartWaitingTimerLater();
    co_await later;
  }
  if (wasHost && !isHost && !isGameReady) {
    // The role passed to another member: it continues from this count.
    StopWaitingTimer();
    SendCurrentWaitingTime();
  }
}

engine::Task<void> MatchingGamePresenterBase::StartWaitingTimerLater() {
  auto wait = engine::DelaySeconds(HostStartDelaySeconds, DestroyToken());
  co_await wait;
  // The role may have been lost during the delay, which is why StartWaitingTimer checks it again.
  StartWaitingTimer();
}

bool MatchingGamePresenterBase::IsFromHost(uint32_t senderUid, WSType type) const {
  // Both stored uids are 0 when there is no such host, so without this check an unstamped message
  // would pass as the host's.
  if (senderUid == 0) return false;
  if (senderUid == hostUid_) return true;
  // The one who held the role before this player may hand its count over.
  return type == WSType::Waiting && isHost && senderUid == formerHostUid_;
}

void MatchingGamePresenterBase::OnReceiveMsg(const std::string& json, uint32_t senderUid) {
  engine::Debug::LogError("Received message: {}", json);
  const std::optional<WSData> message = ReadWSData(json);
  if (!message) return;
  switch (message->type) {
    case WSType::Waiting:
      if (!IsMatchingRoom() || !IsFromHost(senderUid, WSType::Waiting)) return;
      waitingTime = message->count;
      // The view shows the seconds left, not the count: with a limit of 90, a count of 12 shows
      // 78, and counts above 90 show 0.
      if (auto* view = matchingGameView.Get()) view->UpdateWaitingTime(std::max(0, maxWaitingTime - message->count));
      break;
    case WSType::Start:
      // The host does not act on a Start, since its own tick already calls StartGame. A Start
      // naming no group is dropped, as there would be nothing to join.
      if (!IsMatchingRoom() || isHost || message->groupID.empty() || !IsFromHost(senderUid, WSType::Start)) return;
      StartGame(message->groupID).Forget();
      break;
    case WSType::End:
      break;
    default:
      engine::Debug::LogWarning("Unknown message type received.");
      break;
  }
}

/* THE HOST'S COUNT */

void MatchingGamePresenterBase::SendCurrentWaitingTime() {
  WSData data{WSType::Waiting, waitingTime, currentGroupID};
  channel_->SendGroupMatching(WSMatchingType::GroupMatchingMsg, currentGroupID, WriteWSData(data)).Forget();
}

void MatchingGamePresenterBase::StartWaitingTimer() {
  // Checked here because the call comes after a delay. Set replaces the previous interval, so a
  // repeated call cannot make the count run twice as fast.
  if (isGameReady || isGameStarted || !isHost) return;
  waitingTimerRunning_ = true;
  waitingTimerDisposable.Set(engine::Observables::Interval(1.0).Subscribe([this](int64_t) { OnWaitingTick(); }));
}

void MatchingGamePresenterBase::StopWaitingTimer() {
  waitingTimerRunning_ = false;
  waitingTimerDisposable.Set(engine::Disposable());
}

void MatchingGamePresenterBase::OnWaitingTick() {
  waitingTime += 1;
  if (auto* view = matchingGameView.Get()) view->UpdateWaitingTime(std::max(0, maxWaitingTime - waitingTime));
  SendCurrentWaitingTime();
  const auto count = static_cast<int32_t>(members.size());
  // With the default limits, 30 members start at the next tick and two to 29 members start at 90
  // seconds. A lone host counts on past 90 until someone joins.
  if (count >= maxMembers || (count >= 2 && waitingTime >= maxWaitingTime)) {
    StopWaitingTimer();
    StartGame(engine::Uuid::NewV4()).Forget();
  }
}

/* THE MATCH */

engine::Task<void> MatchingGamePresenterBase::StartGame(std::string battleGroupID) {
  // Set before the first wait: from here on, role changes neither start a count nor hand one over.
  isGameReady = true;
  if (isHost) {
    auto send = SendStartMessage(battleGroupID);
    co_await send;
    // The host stays in the old group until the member list shows it alone, so the others have
    // left by the time it follows. Guests skip this and join at once.
    auto alone = engine::WaitUntil([this] { return members.size() == 1; }, DestroyToken());
    co_await alone;
  }
  auto join = JoinGroup(battleGroupID);
  co_await join;
  // Drops the list that the join's own reply may have brought, so the next wait ends only on a
  // list received from here on with at least two members.
  members.clear();
  auto gathered = engine::WaitUntil([this] { return members.size() > 1; }, DestroyToken());
  co_await gathered;
  // The area number survives the change of group and names the spawn point: area 1 respawns at
  // "1".
  auto move = MovePlayer(std::to_string(currentMatchingGroupNumber));
  co_await move;
  isGameStarted = true;
  if (auto* view = matchingGameView.Get()) view->UpdateWaitingTime(-1);
  engine::Debug::Log("lobby: the match of group {} started with {} members", currentGroupID, members.size());
}

engine::Task<void> MatchingGamePresenterBase::SendStartMessage(std::string newRoomID) {
  WSData data{WSType::Start, 0, std::move(newRoomID)};
  // Goes to the old group, where the members still are; the new id travels only inside the json.
  auto send = channel_->SendGroupMatching(WSMatchingType::GroupMatchingMsg, currentGroupID, WriteWSData(data));
  co_await send;
}

/* MOVING THE PLAYER */

engine::Task<void> MatchingGamePresenterBase::MovePlayer(std::string pointID) {
  // A second call during a respawn returns at once, so it cannot release the player while the
  // first is still moving it. Without a spawner the player is frozen and released where it stands.
  if (isWarping) co_return;
  isWarping = true;
  FreezePlayer();
  if (IPlayerSpawner* spawner = param() ? param()->PlayerSpawner.Get() : nullptr) {
    auto respawn = spawner->Respawn(pointID);
    co_await respawn;
  }
  EnablePlayer();
  if (auto* brain = localPlayerBrain.Get()) brain->SetBrainEnabled(true);
  isWarping = false;
}

// Motion is cleared before the body turns kinematic, so that none is carried past the respawn. The
// brain is switched off even when there is no actor.
void MatchingGamePresenterBase::FreezePlayer() {
  ICharacterActor* actor = localPlayer.Get();
  if (actor != nullptr) {
    actor->SetVelocity(engine::Vector3::Zero());
    if (engine::RigidBody* body = actor->Body()) {
      body->SetVelocity(engine::Vector3::Zero());
      body->SetAngularVelocity(engine::Vector3::Zero());
      body->SetKinematic(true);
      body->SetConstraints(engine::RigidBodyConstraints::FreezeAll);
    }
  }
  if (auto* brain = localPlayerBrain.Get()) brain->SetBrainEnabled(false);
}

void MatchingGamePresenterBase::EnablePlayer() {
  ICharacterActor* actor = localPlayer.Get();
  if (actor == nullptr) return;
  if (engine::RigidBody* body = actor->Body()) {
    body->SetKinematic(false);
    // Rotation stays locked after the release. The brain is not touched here; MovePlayer enables
    // it afterwards.
    body->SetConstraints(engine::RigidBodyConstraints::FreezeRotation);
  }
}

}  // namespace hv
