#pragma once
// The enemy-AI test scene ("EnemyAI"): an area scene for trying minions outside a raid.
// Its presenter turns the scene's flag on and, once the area is imported, summons one
// minion of each listed avatar in a ring around the player, simulated by this client
// through the scene's own summon handler; its scope registers the two. The selector
// leaves the current area for this scene over the area named on it.
//
//   auto* o = engine::SceneObject::Create("EnemyAI", areaRoot);
//   auto* summon = o->AddComponent<hv::RaidBattleSummonHandler>();
//   summon->SetMinionTemplate(hv::BuildMinionTemplate(&summon->object()));
//   o->AddComponent<hv::EnemyAIPresenter>()->SetParts(importer->IsCompleteReactiveProperty(),
//                                                     {"common::skin::Skin::avatar-sample_lite"});
//   o->AddComponent<hv::EnemyAILifetimeScope>();          // last, below the area's scope
//
//   co_await selector->LoadEnemyAIScene();                 // from the area the selector is in
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Games/Raid/EnemyAI/EnemyAIModel.h"
#include "Core/Games/Raid/Minion/RaidBattleSummonHandler.h"
#include "Core/Room/Socket/IOnlineUsersManager.h"
#include "Core/Room/Socket/IRoomChannel.h"
#include "Core/Room/Socket/RoomSenderFilter.h"
#include "Core/Room/Socket/WSClientData.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/World/Gimmick/Contracts/ICharacterActor.h"
#include "View/Scenes/SceneBase.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <optional>
#include <string>
#include <vector>

namespace hv {

class EnemyAIPresenter : public SceneBase, public engine::Injectable {
 public:
  static constexpr const char* SceneName = "EnemyAI";
  static constexpr const char* TeamId = "EnemyAI";
  // How far from the player the summoned minions stand, side by side on a ring.
  static constexpr float RingRadius = 6.f;

  /* SCENE SET-UP */
  // `areaImported`: the area importer's completion. `enemyAvatarAddresses`: skin addresses
  // ("common::skin::Skin::<id>"), others are skipped; `weaponAddress`: the item they hold.
  void SetParts(engine::ReadOnlyReactiveProperty<bool> areaImported, std::vector<std::string> enemyAvatarAddresses,
                std::string weaponAddress = "");

  HV_INJECT(RaidBattleSummonHandler, ICharacterActor, WSClientReceiver, WSClientData, AppService<EnemyAIModel>,
            AppService<UserRepositorySlot>, AppService<RoomSenderFilter>, OptionalAppService<IOnlineUsersManager>,
            OptionalAppService<IRoomChannel>)
  void Construct(RaidBattleSummonHandler* summonHandler, ICharacterActor* localActor, WSClientReceiver* receiver,
                 WSClientData* data, EnemyAIModel* model, UserRepositorySlot* users, RoomSenderFilter* senderFilter,
                 IOnlineUsersManager* onlineUsers, IRoomChannel* room);

  // Waits for the area's import (ends with the presenter), then summons the list.
  engine::Task<void> SummonAsync();
  const std::vector<std::string>& EnemyAvatarAddresses() const { return enemyAvatarAddresses_; }

 protected:
  void OnStart() override;

 private:
  void SummonAround(engine::Vector3 centre);

  // None until set up: without an area nothing is summoned.
  std::optional<engine::ReadOnlyReactiveProperty<bool>> areaImported_;
  std::vector<std::string> enemyAvatarAddresses_;
  std::string weaponAddress_;
  engine::Ref<RaidBattleSummonHandler> summonHandler_;
  ICharacterActor* localActor_ = nullptr;
  EnemyAIModel* model_ = nullptr;
};

class EnemyAILifetimeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& b) override {
    b.AddComponentFound<RaidBattleSummonHandler>();
    b.AddComponentFound<EnemyAIPresenter>();
  }
};

// Leaves the current area for the enemy-AI test scene, over the area `areaName`. Nothing
// starts it by itself: a developer's command does.
class EnemyAIModeSelector : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<IAreaSceneLoader>)
  void Construct(IAreaSceneLoader* loader) { loader_ = loader; }
  void SetAreaName(std::string areaName) { areaName_ = std::move(areaName); }
  const std::string& AreaName() const { return areaName_; }

  engine::Task<void> LoadEnemyAIScene();

 private:
  IAreaSceneLoader* loader_ = nullptr;
  std::string areaName_;
};

}  // namespace hv
