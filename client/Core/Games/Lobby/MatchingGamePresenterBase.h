#pragma once
// MatchingGamePresenterBase: the presenter base of the lobby games. Group matching
// (battle royal, death race): a player who walks into a world matching area joins the
// group "matching-{gameType}-{room}"; the member with the lowest uid is the group's
// host, counts the waiting seconds, broadcasts them and starts the match when the group
// is full or has waited long enough: it broadcasts a fresh group id, every member moves
// into that group and is respawned at the spawn point named after the area's room
// number. Room matching (sheep game): the presenter joins one matching room and asks
// for its information every second.
//
//   class RacePresenter : public hv::MatchingGamePresenterBase {
//     void Setup() override { MatchingGamePresenterBase::Setup(); gameType = "race"; }
//   };
//
// Only the host steers a group: a Waiting count or a Start is taken only from the
// lowest uid of the server's member list (the host alone also takes the count that the
// member it displaced hands over), judged by the server's stamp of the sender. Every
// value the members must agree on (the new group id, the count) comes from the frames.
// All waits end with the presenter. Main thread only.

#include "Core/Records/Socket/RoomMatchingData.h"
#include "Core/Records/User/UserData.h"
#include "Core/Records/Socket/WSMatchingType.h"
#include "Base/AppService.h"
#include "Core/Games/Host/CustomGameBase.h"
#include "Core/Games/Lobby/LobbyMessages.h"
#include "Core/Games/Lobby/MatchingChannel.h"
#include "Core/Games/Lobby/MatchingGameViewBase.h"
#include "Core/World/Gimmick/Contracts/ICharacterActor.h"
#include "Core/World/Gimmick/Contracts/ILocalCharacter.h"
#include "Core/Players/Player/CharacterBrain.h"
#include "Core/Room/Online/WSClientService.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Gimmick/Shared/GimmickService.h"
#include "Core/World/MiniGame/MiniGameFlags.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Data/RecordJson.h"
#include "engine/Reactive/Disposable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class MatchingGamePresenterBase : public CustomGameBase, public engine::Injectable {
 public:
  enum class MatchingType : int32_t { Group = 0, Room = 1 };
  using WSType = LobbyMessageType;
  // The lobby message, the json of a group-matching message.
  using WSData = LobbyMessage;

  static constexpr std::string_view MatchingGroupIDFormat = "matching-{0}-{1}";
  static constexpr std::string_view MatchingGroupPrefix = "matching-";
  static constexpr double HostStartDelaySeconds = 2.0;

  // The app-wide services of the lobby and its games.
  struct Services {
    GimmickService* gimmicks = nullptr;
    UserRepositorySlot* user = nullptr;
    MiniGameFlags* flags = nullptr;
  };
  HV_INJECT(WSClientSender, ICharacterActor, CharacterBrain, hv::AppService<GimmickService>,
            hv::AppService<UserRepositorySlot>, hv::AppService<MiniGameFlags>, hv::AppService<WSClientService>)
  void Construct(WSClientSender* sender, ICharacterActor* actor, CharacterBrain* brain, GimmickService* gimmicks,
                 UserRepositorySlot* user, MiniGameFlags* flags, WSClientService* client);
  // The collaborators: the channel, the local character's body and brain (either may be
  // none) and the app's services.
  void Constructor(std::shared_ptr<IMatchingChannel> channel, ICharacterActor* actor, ILocalCharacterBrain* brain,
                   const Services& services);
  // The local user whose HP the games follow; the user repository's when none is given.
  void SetLocalUser(std::shared_ptr<const IReaderUserData> user) { localUser_ = std::move(user); }
  std::shared_ptr<const IReaderUserData> LocalUser() const;

  void SetMatchingGameView(MatchingGameViewBase* view) { matchingGameView = engine::Ref<MatchingGameViewBase>(view); }
  MatchingGameViewBase* MatchingGameView() const { return matchingGameView.Get(); }

  void Setup() override;

  // True while in a group whose id begins with "matching-".
  bool IsMatchingRoom() const;

  engine::Task<void> JoinGroup(std::string groupID);
  engine::Task<void> JoinRoom();
  virtual engine::Task<void> LeaveCurrentRoom();
  engine::Task<void> SendInfoRequest();
  virtual engine::Task<void> StartGame(std::string battleGroupID);
  engine::Task<void> SendStartMessage(std::string newRoomID);
  virtual engine::Task<void> OnReceiveGroupInfo(GroupMatchingData::Data data);
  engine::Task<void> MovePlayer(std::string pointID);

  virtual void RegularlyEvent() {}
  virtual void OnReceiveRoomInfo(const RoomMatchingData::Data& /*data*/) {}
  // `senderUid`: the server's stamp of the sender; 0 when the message is not stamped.
  virtual void OnReceiveMsg(const std::string& json, uint32_t senderUid);
  // What a matching area reports when the local character enters or leaves it.
  void OnEnterMatchingArea(int32_t roomNumber);
  void OnExitMatchingArea(int32_t roomNumber);
  void OnReceiveGroupMatching(const GroupMatchingData::Data& data);
  void OnReceiveRoomMatching(const RoomMatchingData::Data& data);
  void SendCurrentWaitingTime();
  void StartWaitingTimer();
  void FreezePlayer();
  void EnablePlayer();

  /* STATE, for the games and tests */
  bool IsHost() const { return isHost; }
  bool IsGameReady() const { return isGameReady; }
  bool IsGameStarted() const { return isGameStarted; }
  const std::string& CurrentGroupID() const { return currentGroupID; }
  int32_t CurrentMatchingGroupNumber() const { return currentMatchingGroupNumber; }
  int32_t WaitingTime() const { return waitingTime; }
  const std::vector<std::string>& Members() const { return members; }
  const std::string& GetGameType() const { return gameType; }
  int32_t GetMaxWaitingTime() const { return maxWaitingTime; }
  int32_t GetMaxMembers() const { return maxMembers; }
  MatchingType GetMatchingType() const { return matchingType; }
  bool IsWaitingTimerRunning() const { return waitingTimerRunning_; }
  IMatchingChannel* Channel() const { return channel_.get(); }

  static std::string WriteWSData(const WSData& data) { return WriteLobbyMessage(data); }
  static std::optional<WSData> ReadWSData(std::string_view json) { return ReadLobbyMessage(json); }
  static std::optional<WSMatchingType> ParseMatchingType(std::string_view wireType) {
    return hv::ParseMatchingType(wireType);
  }
  static std::optional<uint32_t> LowestUid(const std::vector<std::string>& members) { return hv::LowestUid(members); }

 protected:
  engine::Ref<MatchingGameViewBase> matchingGameView;
  std::shared_ptr<IMatchingChannel> channel_;
  Services services_;
  ComponentRef<ICharacterActor> localPlayer;
  ComponentRef<ILocalCharacterBrain> localPlayerBrain;

  bool isHost = false;
  std::vector<std::string> members;
  bool isReceivedMatching = false;
  int32_t waitingTime = 0;
  bool isGameReady = false;
  bool isGameStarted = false;
  std::string currentGroupID;
  // -1: no area entered yet, so that the area numbered 0 is matched the first time too.
  int32_t currentMatchingGroupNumber = -1;
  engine::SerialDisposable waitingTimerDisposable;
  engine::SerialDisposable wsRegularEvent;
  std::string gameType;
  int32_t maxWaitingTime = 90;
  int32_t maxMembers = 30;
  MatchingType matchingType = MatchingType::Group;
  bool isWarping = false;

 private:
  engine::Task<void> StartMatchingAreas();
  engine::Task<void> StartWaitingTimerLater();
  void StopWaitingTimer();
  void OnWaitingTick();
  // Whether a Waiting or Start from `senderUid` is the host's word.
  bool IsFromHost(uint32_t senderUid, WSType type) const;

  // The group's host and the one before it, as the server named them (0: none).
  uint32_t hostUid_ = 0;
  uint32_t formerHostUid_ = 0;
  bool waitingTimerRunning_ = false;
  std::shared_ptr<const IReaderUserData> localUser_;
};

}  // namespace hv
