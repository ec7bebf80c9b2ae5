#pragma once
// RaidBattleBombHandler: throws the raid's projectile attacks. One part per projectile
// attack type is a pool of bombs of that attack's template and knows where the throw
// starts, the gravity, the extra bombs of its fan and the throw sound. The same Throw
// serves the local player's throws and every ThrowBomb record of a remote player or a
// minion: the record carries everything, so every client starts the same bombs from
// the same place. Only the local player's throw sets the throw lock and makes a sound.
//
//   handler->Throw(owner, throwData, ct);                  // returns at once
//   if (!handler->IsThrowing()) ...                        // the local throw lock
//   float arc = handler->GetLifetime(type);                // 0 without a part
//
// Main thread only.

#include "Core/Records/Action/ThrowData.h"
#include "Core/Records/Constants/AttackType.h"
#include "Core/Games/Host/ObjectPoolHandler.h"
#include "Core/Games/Raid/Bomb/RaidBattleBomb.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <memory>
#include <vector>

namespace hv {

// The velocities of one throw: `throwVelocity` first, then one turned by each fan
// entry's Euler angles (degrees).
std::vector<engine::Vector3> FanOf(engine::Vector3 throwVelocity, const std::vector<engine::Vector3>& multiBombAngles);

class RaidBattleBombHandlerPart : public ObjectPoolHandler<RaidBattleBomb> {
 public:
  enum class ThrowSeType : int32_t { SeThrow2 = 0, SeWaterShot = 1, SeGun = 2 };

  struct Settings {
    AttackType type = AttackType::Default;
    engine::Vector3 throwOffset{0, 0, 0};
    engine::Vector3 gravity{0, -9.8f, 0};
    float throwDelay = 0.3f;
    float throwInterval = 1;
    ThrowSeType throwSeType = ThrowSeType::SeThrow2;
    std::vector<engine::Vector3> multiBombAngles;  // Euler degrees, one extra bomb each
  };

  Settings& settings() { return settings_; }
  AttackType Type() const { return settings_.type; }
  engine::Vector3 ThrowOffset() const { return settings_.throwOffset; }
  engine::Vector3 Gravity() const { return settings_.gravity; }
  float ThrowDelay() const { return settings_.throwDelay; }
  float ThrowInterval() const { return settings_.throwInterval; }
  float Lifetime() const;
  int32_t GetSEID() const;
  engine::Vector3 GetThrowPosition(const ThrowData& throwData) const;
  // The collaborators handed to each new bomb.
  // The services' user and sound also serve the part's own throws.
  void SetBombCollaborators(const IOnlineUsersManager* users, ICharacterActor* localActor,
                            RaidBattleBomb::Services services = {}) {
    users_ = users;
    localActor_ = localActor;
    services_ = std::move(services);
  }
  // Whether the owner is this client's user (by the services' user slot).
  bool IsLocalUser(const std::shared_ptr<const IReaderUserData>& owner) const;

  // The first bomb; none without a template.
  engine::Task<RaidBattleBomb*> Throw(std::shared_ptr<const IReaderUserData> ownerUserData, ThrowData throwData,
                                      engine::CancellationToken ct);
  engine::Observable<BombHit> OnLocalPlayerHit() const { return onLocalPlayerHit_.AsObservable(); }

 protected:
  void OnInstantiate(RaidBattleBomb* obj) override;

 private:
  // A bomb from the pool, set to the throw's server time when it is a time bomb.
  RaidBattleBomb* Launch(const ThrowData& throwData);

  Settings settings_;
  const IOnlineUsersManager* users_ = nullptr;
  ICharacterActor* localActor_ = nullptr;
  RaidBattleBomb::Services services_;
  engine::Subject<BombHit> onLocalPlayerHit_;
};

class RaidBattleBombHandler : public engine::Behaviour {
 public:
  // Gathers the parts below it (again on each call: parts added later count).
  void CollectParts();
  void SetGrabbedItem(engine::SceneObject* item) { grabbedItem_ = engine::Ref(item); }
  bool IsThrowing() const { return isThrowing_; }

  void Throw(std::shared_ptr<const IReaderUserData> ownerUserData, ThrowData throwData, engine::CancellationToken ct);
  RaidBattleBombHandlerPart* GetPart(AttackType type) const;
  engine::Vector3 GetGravity(AttackType type) const;
  engine::Vector3 GetThrowOffset(AttackType type) const;
  float GetLifetime(AttackType type) const;
  // Every part's local-player hits.
  engine::Observable<BombHit> OnLocalPlayerHit() const { return onLocalPlayerHit_.AsObservable(); }

 protected:
  void OnCreate() override;

 private:
  engine::Task<void> ThrowAsync(std::shared_ptr<const IReaderUserData> ownerUserData, ThrowData throwData,
                                engine::CancellationToken ct);

  std::vector<engine::Ref<RaidBattleBombHandlerPart>> parts_;
  engine::Ref<engine::SceneObject> grabbedItem_;
  bool isThrowing_ = false;
  engine::Subject<BombHit> onLocalPlayerHit_;
  engine::CompositeDisposable partSubscriptions_;
};

}  // namespace hv
