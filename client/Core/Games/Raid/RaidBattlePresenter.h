#pragma once
// RaidBattlePresenter: runs the raid battle on the local client, the raid game's
// CustomGameBase part. Every frame it reads the input, buffers attack presses, steps
// the raid model and turns its events into view actions; it applies hits to the local
// player's hit points (and tells the room the new ones with Change_HP, so that every
// client's bar over this player follows), reacts to the local player's death, and
// replays the room's thrown projectiles and damage numbers.
//
//   root->AddComponent<hv::RaidBattlePresenter>();   // with the view and handlers on the root
//   root->AddComponent<hv::RaidBattleLifetimeScope>();  // last: injects the area's parts
//   presenter->SetParam(param); presenter->Setup();  // as the custom-game host does
//
// Main thread only.

#include "Core/Games/Host/CustomGameBase.h"
#include "Core/Games/Raid/InputCommandHandler.h"
#include "Core/Games/Raid/RaidBattleModel.h"
#include "Core/Games/Raid/RaidBattleView.h"
#include "Core/Players/Player/CharacterBrain.h"
#include "Core/Players/Input/IInputHandler.h"
#include "Core/Room/Socket/WSClientData.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Room/Socket/WSClientTextChat.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Reactive/Disposable.h"

#include <memory>
#include <optional>

namespace hv {

class NetworkService;
class RaidBattleSummonHandler;

class RaidBattlePresenter : public CustomGameBase, public engine::Injectable {
 public:
  static constexpr const char* BossSpawnID = "2";
  static constexpr float AttackCommandTimeSpan = 0.5f;

  HV_INJECT(WSClientSender, WSClientReceiver, WSClientData, engine::CharacterActor, CharacterBrain)
  void Construct(WSClientSender* sender, WSClientReceiver* receiver, WSClientData* data,
                 engine::CharacterActor* actor, CharacterBrain* brain);

  void Setup() override;
  // Sets the raid switch to the value it had when the presenter woke.
  void OnChangeGameActive();

  RaidBattleModel* Model() const { return model_.get(); }
  RaidBattleView* View() const { return view_.Get(); }
  IInputHandler* InputSource() const { return inputHandler_.get(); }
  // For scenes without a drag detector or with their own source (tests).
  void SetInputHandler(std::unique_ptr<IInputHandler> handler) { inputHandler_ = std::move(handler); }

  /* STEPS (public for the scene's tests) */
  void OnLocalPlayerHit(const RaidLocalHit& hit);
  void OnReceiveHpData(const WSSyncDataWithRawData& record);
  void OnReceiveOnlinePlayerThrowData(const WSSyncDataWithRawData& record);
  // The step of one frame while the raid is active.
  void Tick();
  bool IsMovable() const;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Bind();
  engine::Task<void> BindAfterImport();
  void OnAttack(const RaidBattleModel::AttackEvent& attack);
  void OnUnitChanged(const std::optional<UnitData>& unit);
  void OnGameActiveChanged(bool isActive);
  void OnLocalHpChanged(int32_t hp);
  engine::Task<void> OnDead();
  static engine::Task<void> PostReport(NetworkService* network, std::string url, std::string body);
  void ChooseInput();
  void WireHandlers();
  static bool LocalUserIsBoss();

  WSClientSender* sender_ = nullptr;
  WSClientReceiver* receiver_ = nullptr;
  WSClientData* data_ = nullptr;
  engine::Ref<engine::CharacterActor> actor_;
  engine::Ref<CharacterBrain> brain_;
  engine::Ref<RaidBattleView> view_;
  std::unique_ptr<RaidBattleModel> model_;
  std::unique_ptr<IInputHandler> inputHandler_;
  InputCommandHandler attackCommandHandler_{AttackCommandTimeSpan};
  bool isGameActive_ = true;
  bool bound_ = false;
  // The last hit on the local player, for the Change_HP record of the HP it took.
  std::optional<RaidLocalHit> lastHit_;
  int32_t lastSentHp_ = -1;
  engine::CompositeDisposable disposables_;
};

// The raid template's scope: added last to its root, it builds at once and hands the
// root's components what the area scene's scopes hold.
class RaidBattleLifetimeScope : public engine::LifetimeScope {
 protected:
  void OnCreate() override {
    AddInjectedObject(&object());
    engine::LifetimeScope::OnCreate();
  }
};

}  // namespace hv
