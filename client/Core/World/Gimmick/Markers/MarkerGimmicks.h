#pragma once
// The markers of the mini-games laid out in the world model. They do no game logic:
// they register in GimmickService, report what happens on them, or hold an id; the game
// presenters find them with GimmickService::GetGimmickList<T>() and subscribe.
//
//   for (auto* area : gimmicks.GetGimmickList<hv::MatchingArea>())
//     area->OnEnter().Subscribe([](int room) { Join(room); }).AddTo(this);
//
// The kunai zone is injected (the mini-game flags) by the importer's scope. Main thread only.

#include "Core/World/Gimmick/Contracts/CharacterDetector.h"
#include "Core/World/Gimmick/Contracts/GimmickColliders.h"
#include "Core/World/Gimmick/Contracts/IGimmick.h"
#include "Core/World/Gimmick/Markers/DecimalId.h"
#include "Core/World/MiniGame/MiniGameFlags.h"

#include "Base/AppService.h"
#include "Base/ServiceLocator.h"

#include "engine/Physics/Collider.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class MyRandom;

// The zone in which the kunai game replaces the raid battle.
class KunaiRaidSwitchGimmick : public CharacterDetector, public IGimmick, public engine::Injectable {
 public:
  HV_INJECT(AppService<MiniGameFlags>)
  void Construct(MiniGameFlags* flags) { flags_ = flags; }
  engine::Transform& Owner() override { return transform(); }

 protected:
  using CharacterDetector::ProcessEnterAction;
  using CharacterDetector::ProcessExitAction;
  void OnStart() override { SetGames(false, true); }
  void ProcessEnterAction(ICharacterActor& /*actor*/) override { SetGames(true, false); }
  void ProcessExitAction(ICharacterActor& /*actor*/) override { SetGames(false, true); }
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SetGames(bool kunaiActive, bool raidActive);
  MiniGameFlags* flags_ = nullptr;
};

// A zone that hurts the player in the raid battle.
class RaidBattleKillZoneGimmick : public CharacterDetector, public IGimmick {
 public:
  void Init() { GimmickColliders::Convex(object()); }
  int32_t Damage() const { return damage_; }
  void SetDamage(int32_t damage) { damage_ = damage; }
  engine::Observable<int32_t> OnPlayerTouched() { return onPlayerTouched_.AsObservable(); }
  engine::Transform& Owner() override { return transform(); }

 protected:
  using CharacterDetector::ProcessEnterAction;
  void ProcessEnterAction(ICharacterActor& /*actor*/) override { onPlayerTouched_.OnNext(damage_); }

 private:
  int32_t damage_ = 0;
  engine::Subject<int32_t> onPlayerTouched_;
};

// A lobby spot tied to a numbered matching room.
class MatchingArea : public CharacterDetector, public IGimmick {
 public:
  void Init() { GimmickColliders::Convex(object()); }
  int32_t RoomNumber() const { return roomNumber_; }
  void SetRoomNumber(int32_t room) { roomNumber_ = room; }
  engine::Observable<int32_t> OnEnter() { return onEnter_.AsObservable(); }
  engine::Observable<int32_t> OnExit() { return onExit_.AsObservable(); }
  engine::Transform& Owner() override { return transform(); }

 protected:
  using CharacterDetector::ProcessEnterAction;
  using CharacterDetector::ProcessExitAction;
  void ProcessEnterAction(ICharacterActor& /*actor*/) override { onEnter_.OnNext(roomNumber_); }
  void ProcessExitAction(ICharacterActor& /*actor*/) override { onExit_.OnNext(roomNumber_); }

 private:
  int32_t roomNumber_ = 0;
  engine::Subject<int32_t> onEnter_;
  engine::Subject<int32_t> onExit_;
};

// A pen that reports the sheep entering it (any collider tagged "Sheep", not only
// characters); the sheep game takes its sheep component from the object.
class SheepArea : public engine::Behaviour, public engine::TriggerReceiver, public IGimmick {
 public:
  void Init(std::string_view id) { id_ = ParseDecimalInt32(id); }
  int32_t ID() const { return id_; }
  static constexpr const char* kSheepTag = "Sheep";
  engine::Observable<engine::SceneObject*> OnEnterSheepAreaAsObservable() { return onEnter_.AsObservable(); }
  engine::Transform& Owner() override { return transform(); }
  // What the pen's trigger callback calls for every collider that enters.
  void ColliderEntered(engine::SceneObject& colliderObject);
  void OnTriggerBegin(engine::Collider& other) override { ColliderEntered(other.object()); }

 private:
  int32_t id_ = 0;
  engine::Subject<engine::SceneObject*> onEnter_;
};

// A point of the sheep's path ("start", "end").
class SheepShopGimmick : public engine::Behaviour, public IGimmick {
 public:
  void Init(std::string type) { type_ = std::move(type); }
  const std::string& Type() const { return type_; }
  engine::Transform& Owner() override { return transform(); }

 private:
  std::string type_;
};

// A numbered place where sheep appear.
class SheepSpawnPoint : public engine::Behaviour, public IGimmick {
 public:
  void Init(std::string_view id) { id_ = ParseDecimalInt32(id); }
  int32_t ID() const { return id_; }
  engine::Transform& Owner() override { return transform(); }

 private:
  int32_t id_ = 0;
};

class RandomAppearanceGimmick;

// The live RandomAppearanceGimmick instances, in creation order.
class RandomAppearanceRegistry : public Service<RandomAppearanceRegistry> {
 public:
  const std::vector<RandomAppearanceGimmick*>& List() const { return list_; }

 private:
  friend class RandomAppearanceGimmick;
  std::vector<RandomAppearanceGimmick*> list_;
};

// A node whose children are alternatives: Select shows one, drawn from a shared
// sequence, so that clients drawing in the same order show the same ones.
class RandomAppearanceGimmick : public engine::Behaviour {
 public:
  static const std::vector<RandomAppearanceGimmick*>& List();
  void Select(MyRandom& random);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace hv
