#pragma once
// SheepGamePresenter: the sheep game (the custom game "game-sheep"). It joins the
// game's matching room (SheepWSPresenter), takes the room's slot as its pen, and keeps
// SheepGameState in step with the scene: a sheep object per sheep shown, the local
// player's shearing, buying, grabbing and throwing, and the other players' records.
//
//   presenter->Constructor(localCustomize, onlineUsers);
//   presenter->SetParts(view, shop, ws);
//   presenter->SetSheepTemplates(maker, catalog);
//   presenter->SetParam(param); presenter->Setup();        // as the custom-game host does
//
// Main thread only.

#include "Base/AppService.h"
#include "Base/ServiceLocator.h"
#include "Core/Games/Host/CustomGameBase.h"
#include "Core/Games/Sheep/SheepGameState.h"
#include "Core/Games/Sheep/SheepGameView.h"
#include "Core/Games/Sheep/SheepShopPresenter.h"
#include "Core/Games/Sheep/SheepWSPresenter.h"
#include "Core/Room/Socket/IRoomChannel.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Gimmick/Contracts/MovementParameters.h"
#include "Core/World/Gimmick/Shared/GimmickService.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Math/Vector3.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace hv {

class LocalPlayerCustomize;
class OnlineUsersManager;

// Whether the local player touches its own sheep and the belt's first affordable sheep
// once a second (hv-client --sheep-touches), as walking into them does: lets a scripted
// run shear and buy without steering the character.
class SheepGameScript final : public Service<SheepGameScript> {
 public:
  bool touches = false;
};

class SheepGamePresenter : public CustomGameBase, public SheepGameState::Listener, public engine::Injectable {
 public:
  static constexpr float CarryBoostSpeedLimit = 5.28f;
  // How far from one of our sheep a player may stand when it is seen taking it (metres):
  // the touch of a grab and the replay's lag behind a walking player.
  static constexpr float CarryReach = 4.f;
  static constexpr float ThrowImpulse = 100.0f;
  // Pushes a released sheep out of the hand: the impulse along the player's forward
  // direction tilted up by half.
  static void Throw(engine::RigidBody& body, engine::Vector3 forward);

  // The app-wide services of the game.
  struct Services {
    UserRepositorySlot* user = nullptr;
    GimmickService* gimmicks = nullptr;
    SheepGameScript* script = nullptr;
    VerticalMovementParameters* jumps = nullptr;
    PlanarMovementLimits* limits = nullptr;
    IRoomChannel* room = nullptr;
  };
  HV_INJECT(hv::AppService<UserRepositorySlot>, hv::AppService<GimmickService>, hv::AppService<SheepGameScript>,
            hv::AppService<VerticalMovementParameters>, hv::AppService<PlanarMovementLimits>,
            hv::AppService<IRoomChannel>)
  void Construct(UserRepositorySlot* user, GimmickService* gimmicks, SheepGameScript* script,
                 VerticalMovementParameters* jumps, PlanarMovementLimits* limits, IRoomChannel* room) {
    services_ = {user, gimmicks, script, jumps, limits, room};
  }

  void Constructor(LocalPlayerCustomize* localPlayerCustomize, OnlineUsersManager* onlineUsersManager);
  void SetParts(SheepGameView* view, SheepShopPresenter* shopPresenter, SheepWSPresenter* wsPresenter);
  // How sheep objects are made (shop and pens) and the record of each colour's template.
  void SetSheepTemplates(SheepShopPresenter::SheepMaker maker, SheepGameState::Catalog catalog);

  void Setup() override;
  engine::Task<void> SetupAsync();

  const SheepGameState* State() const { return state_.get(); }
  int32_t SelfSlot() const { return state_ ? state_->SelfSlot() : 0; }
  // The object of a sheep shown in pen `slot`; none when not shown.
  SheepController* SheepObject(int32_t slot, const std::string& sheepId) const;

  // The view's buttons.
  void OnGrabButton();
  void OnThrowButton();

  void OnSheepShown(const SheepData& sheep) override;
  void OnSheepRemoved(const SheepData& sheep) override;
  bool OnSheepCarried(uint32_t carrierUid, const SheepData& sheep) override;
  void OnSheepReturned(const SheepData& sheep) override;

  // The room's seed: the same for every player of the matching room.
  static uint32_t SeedOf(const std::string& roomId);

 protected:
  void OnDestroy() override;

 private:
  Services services_;
  // The touches of SheepGameScript, once a second.
  void ScriptedTouches();
  // One log line with the ids and wool values of the sheep shown in `slot`'s pen.
  void LogPen(int32_t slot) const;
  static std::string Key(int32_t slot, const std::string& sheepId) { return std::to_string(slot) + "/" + sheepId; }
  engine::Transform* SpawnPointOf(int32_t slot) const;
  engine::Transform* LocalLeftHand() const;
  void WireSheep(SheepController& sheep);
  void ShowButtons();
  void ShowMoney();
  // Back in the game's own space, upright, under physics.
  void PutDown(SheepController& sheep);
  void SetCarrying(bool carrying);
  void OnReceiveMsg(const SheepWSPresenter::Message& message);

  engine::Ref<SheepGameView> view;
  engine::Ref<SheepShopPresenter> shopPresenter;
  engine::Ref<SheepWSPresenter> wsPresenter;
  engine::Ref<LocalPlayerCustomize> localPlayerCustomize;
  engine::Ref<OnlineUsersManager> onlineUsersManager;
  SheepShopPresenter::SheepMaker maker_;
  SheepGameState::Catalog catalog_;
  std::unique_ptr<SheepGameState> state_;
  std::map<int32_t, engine::Ref<engine::Transform>> sheepSpawnPoints;
  std::map<std::string, engine::Ref<SheepController>> sheepObjects_;
  std::optional<RoomMatchingData::Data> members;
  bool carrying_ = false;
};

}  // namespace hv
