#pragma once
// OnlineUsersManager: the table of the other users in the area, one remote player per
// room-channel user id (the server's stamp on the record, never the payload's word).
// The first Info record of a user whose movement text reads creates the player; later
// ones go to it. The table holds at most the world's capacity of users (and as many
// AI-driven characters, as the server marks them): a newcomer beyond it is not created,
// unless it stands nearer the camera than the farthest present one of its kind, who
// then leaves for it (at most one such exchange each ReplaceIntervalSec, so that a
// crowd cannot churn the scene); the others' records are turned away unread. A player leaves when it has sent no Info record for 16 server seconds
// (checked every second), or at once through Leave (after a block). Joins and leaves
// are announced; the count leaves out AI-driven characters.
//
// The silence check runs from the start; a socket close stops it, and a socket open
// restarts it 10 s later, so that users silent while the socket was down get time to
// send an Info record again. While the table lives it answers IOnlineUsersManager.
//
//   b.AddComponentFound<OnlineUsersManager>();   // in the area scene's scope
//   users->OnJoinSomeoneObservable().Subscribe([](OnlinePlayer* p) { ... }).AddTo(this);
//
// Main thread only.

#include "Core/Records/Action/SyncPlayerInfoData.h"
#include "Core/Records/Socket/WSSyncData.h"
#include "Core/Players/Online/OnlinePlayerGenerator.h"
#include "Base/AppService.h"
#include "Core/Room/Socket/IOnlineUsersManager.h"
#include "Core/Room/Socket/IRoomChannel.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Room/Socket/WSClientReceiver.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Math/Vector3.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace hv {

class OnlinePlayer;
class OnlinePlayerGenerator;
class OnlinePlayerState;
class WSClientReceiver;

// The visibility culling of remote players (another feature) keeps its list of states
// through this; the table tells it who is present.
class IOnlineUsersVisibility {
 public:
  virtual ~IOnlineUsersVisibility() = default;
  virtual void Add(uint32_t userId, OnlinePlayerState* state) = 0;
  virtual void Remove(uint32_t userId) = 0;
};

class OnlineUsersManager : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr int64_t ForceLeaveTimeLimitSec = 15;
  static constexpr double CheckInactiveOnlinePlayerIntervalSec = 1;
  static constexpr double LeaveOnlinePlayerIntervalSec = 10;
  static constexpr double ReplaceIntervalSec = 1;

  OnlineUsersManager() = default;
  ~OnlineUsersManager() override;

  HV_INJECT(WSClientReceiver, OnlinePlayerGenerator, AppService<IRoomChannel>, AppService<IUnixtimeService>)
  void Construct(WSClientReceiver* receiver, OnlinePlayerGenerator* generator, IRoomChannel* channel,
                 IUnixtimeService* clock);
  void SetVisibilityManager(IOnlineUsersVisibility* visibility) { visibility_ = visibility; }

  int32_t CurrentOnlinePlayerCount() const { return onlinePlayerCount_.Value(); }
  const std::map<uint32_t, engine::Ref<OnlinePlayer>>& OnlinePlayers() const { return onlinePlayers_; }
  OnlinePlayer* Find(uint32_t userId) const;
  engine::ReadOnlyReactiveProperty<int32_t> OnUpdateOnlinePlayerCount() const { return onlinePlayerCount_; }
  engine::Observable<OnlinePlayer*> OnJoinSomeoneObservable() const { return onJoin_.AsObservable(); }
  engine::Observable<OnlinePlayer*> OnLeaveSomeoneObservable() const { return onLeave_.AsObservable(); }

  // Removes the player now: leave event, its object destroyed, out of the table. An
  // absent id is ignored.
  void Leave(uint32_t userId);
  // The world position of the player's root; zero when absent.
  engine::Vector3 GetOnlinePlayerPosition(uint32_t userId) const;

  // Internal steps, public for the scene's tests.
  void OnReceiveInfoMessage(const WSSyncDataWithRawData& record);
  void CheckInactiveOnlinePlayer();
  void OnOpenWebSocket();
  void OnCloseWebSocket() { DisposeCheckInactiveOnlinePlayer(); }

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  IRoomChannel* channel_ = nullptr;
  IUnixtimeService* clock_ = nullptr;
  void CreateNewOnlinePlayer(const SyncPlayerInfoData& info);
  // Whether a newcomer may be created: there is room, or the farthest of its kind left.
  bool MakeRoomFor(const SyncPlayerInfoData& info, bool ai);
  static size_t Capacity();
  size_t CountOfKind(bool ai) const;
  bool CanReplaceNow() const;
  void NoteFull(bool ai);
  void DisposeCheckInactiveOnlinePlayer();
  void StartCheck();
  void Recount();

  engine::Ref<OnlinePlayerGenerator> generator_;
  IOnlineUsersVisibility* visibility_ = nullptr;
  std::map<uint32_t, engine::Ref<OnlinePlayer>> onlinePlayers_;
  std::set<uint32_t> aiCharacters_;  // those of onlinePlayers_ made from AI records
  // Those of onlinePlayers_ whose user data was not an AI's when they were made: the
  // count is their number, kept as players come and go, since walking the table on each
  // arrival made a crowd's arrival cost the square of its size.
  std::set<uint32_t> counted_;
  engine::ReactiveProperty<int32_t> onlinePlayerCount_{0};
  engine::Subject<OnlinePlayer*> onJoin_;
  engine::Subject<OnlinePlayer*> onLeave_;
  std::vector<uint32_t> willLeaveOnlinePlayers_;
  double lastReplaceTime_ = -ReplaceIntervalSec;
  bool capacityLogged_ = false;
  engine::CompositeDisposable cdForCheckInactiveOnlinePlayer_;
};

}  // namespace hv
