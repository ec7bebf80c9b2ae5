#pragma once
// RaidBattleBomb: the raid's pooled projectile: thrown bombs, shuriken, water shots,
// meteors and the bombs of a fan are all this, set up differently on their templates.
// Every client flies its own copy of every bomb on the same closed-form path
// (start + v t + g t^2 / 2), and judges the explosion only for what it answers for: its
// local player (published on OnLocalPlayerHit, with a blow-away), the minions it
// simulates, fortress facilities (each once per explosion; only the owner's client
// lowers their hit points) and, for the bomb's owner only, voxel cubes.
//
//   bomb->Initialize().Forget();                                 // by its pool, once
//   bomb->Throw(owner, start, velocity, {0, -9.8f, 0}, power, 1.f).Forget();
//   bomb->OnLocalPlayerHit().Subscribe([](const hv::BombHit& hit) { ... });
//
// A model that cannot be loaded leaves the template's model in place; Throw never waits
// for a model. Waits end with the bomb's destruction. Main thread only.

#include "Core/Games/Host/PooledObject.h"

#include "engine/DI/LifetimeScope.h"

#include "engine/Async/Task.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Physics/Physics.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Ref.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Collider;
class ParticleRenderer;
class SceneObject;
class Transform;
}  // namespace engine

namespace hv {

class ICharacterActor;
class ILocalPlayerAvatar;
class IOnlineUsersManager;
class IReaderUserData;
class IRoomChannel;
class ISoundEffectService;
class InputSettingsRepository;
class UserRepository;
class UserRepositorySlot;

// One explosion that reached the local player.
struct BombHit {
  int32_t power = 0;
  bool weakPoint = false;
  std::shared_ptr<const IReaderUserData> owner;
};

// Where a bomb thrown from `start` with `velocity` under `gravity` is after `t` seconds.
engine::Vector3 BombFlightPosition(engine::Vector3 start, engine::Vector3 velocity, engine::Vector3 gravity, float t);

class RaidBattleBomb : public PooledObject, public engine::Injectable {
 public:
  static constexpr int32_t kBurstSEID = 27;  // SeBurst
  static constexpr std::array<int32_t, 4> ExplosionSEIDList = {32, 33, 34, 35};
  static constexpr const char* kDefaultItemAddress = "common::item::Item::item-cn_bomb";
  static constexpr int kForcedAirFrames = 3;
  static constexpr float kTumbleCycleSeconds = 10.f;

  // A model of an avatar item, made under nothing and hidden; none when it cannot be
  // loaded. The raid's scope sets the app's loader; without one every load fails.
  using ModelLoader = std::function<engine::Task<engine::SceneObject*>(std::string address, engine::CancellationToken)>;

  // The app's services a bomb uses, handed down by its pool; any may be none (a bomb
  // nobody wired: no sound, no local player, and a time bomb explodes at once).
  struct Services {
    UserRepositorySlot* user = nullptr;
    InputSettingsRepository* input = nullptr;
    ISoundEffectService* sound = nullptr;
    IRoomChannel* room = nullptr;
    ModelLoader loader;
  };

  // The template's settings.
  struct Settings {
    float lifetime = 5;
    float hitDistance = 0.5f;
    float hitSize = 0;
    float explosionRadius = 2;
    bool isMeteor = false;
    float knockBackPower = 0;
    bool isLookForward = false;
    bool isShuriken = false;
    bool isDamageSelf = false;
    bool useWeaponItem = false;
    bool useItemAddress = false;
    std::string itemAddress = kDefaultItemAddress;
    engine::Vector3 itemOffset{0, 0, 0};
    engine::Vector3 itemRotation{0, 0, 0};
    engine::Vector3 itemScale{1, 1, 1};
    bool isWaitBulletDisableUntilExplosionComplete = false;
    bool isWaitNextUntilExplosionComplete = false;
    // Seconds the explosion effect plays.
    float explosionSeconds = 0.6f;
  };

  RaidBattleBomb() = default;
  RaidBattleBomb(const RaidBattleBomb& other);
  RaidBattleBomb& operator=(const RaidBattleBomb&) = delete;
  HV_CLONEABLE(RaidBattleBomb)

  Settings& settings() { return settings_; }
  const Settings& settings() const { return settings_; }
  // The visible model (a child of the bomb), the flight marker and the explosion
  // effect's object; each may be none.
  void SetParts(engine::SceneObject* bulletModel, engine::SceneObject* warningArea, engine::SceneObject* explosion);

  // The scope's collaborators; any may be none. Without an avatar the local player's
  // own one is looked up on the character when a blast throws it.
  virtual void Constructor(const IOnlineUsersManager* onlineUsersManager, ICharacterActor* localCharacterActor,
                           ILocalPlayerAvatar* localPlayerAvatar = nullptr);
  void SetServices(Services services) { services_ = std::move(services); }
  // From the enclosing scope (RaidBattleBombLifetimeScope): the local character when the
  // scope knows one, the room's table of remote players.
  void InjectFrom(engine::LifetimeScope& scope) override;

  engine::Task<void> Initialize();
  engine::Task<void> SetWeaponItem(std::string weaponAddress);
  virtual engine::Task<void> Throw(std::shared_ptr<const IReaderUserData> ownerUserData, engine::Vector3 startPosition,
                                   engine::Vector3 throwVelocity, engine::Vector3 gravity, int32_t power, float size);

  float Lifetime() const { return settings_.lifetime; }
  bool UseWeaponItem() const { return settings_.useWeaponItem; }
  bool OwnerIsLocalPlayer() const;
  bool IsInitialized() const { return isInitialized_; }
  bool IsFlying() const { return flying_; }
  const std::string& ItemAddress() const { return settings_.itemAddress; }
  engine::SceneObject* BulletModel() const { return bulletModel_.Get(); }
  int32_t Power() const { return power_; }
  engine::Observable<BombHit> OnLocalPlayerHit() const { return onLocalPlayerHit_.AsObservable(); }
  engine::Observable<engine::Unit> OnExplode() const { return onExplode_.AsObservable(); }

 protected:
  void OnCreate() override;
  void OnReturnToPool() override;
  // One flight step of `dt` seconds; false once the flight ended.
  bool Step(float dt);
  virtual bool CheckOnlinePlayerHit();
  virtual engine::Task<void> Explode();
  virtual engine::Task<void> WaitForExplosion();
  virtual void CheckExplosionHit();
  bool CollidesOnSegment();
  void BlowAwayLocalPlayer();
  struct Tumble {
    engine::Ref<engine::Transform> pivot;
    engine::Quaternion localRotation;
    engine::Quaternion worldRotation;
    engine::Vector3 axis;
  };
  // Tips the avatar over and spins it until the character stands again, then puts the
  // pivot back and gives the input back.
  engine::Task<void> TumbleUntilLanded(ICharacterActor* actor, Tumble tumble, InputSettingsRepository* input,
                                       std::shared_ptr<UserRepository> repository);
  ILocalPlayerAvatar* LocalAvatar() const;
  std::shared_ptr<UserRepository> LocalRepository() const;
  std::shared_ptr<const IReaderUserData> LocalUser() const;
  void PlaySound(int32_t seId, float volume) const;
  void Show(bool on);
  void FindParts();

  Settings settings_;
  Services services_;
  engine::Ref<engine::SceneObject> bulletModel_;
  engine::Ref<engine::SceneObject> warningArea_;
  engine::Ref<engine::SceneObject> explosion_;
  const IOnlineUsersManager* onlineUsersManager_ = nullptr;
  ICharacterActor* localCharacterActor_ = nullptr;
  ILocalPlayerAvatar* localPlayerAvatar_ = nullptr;

  bool isInitialized_ = false;
  bool initializing_ = false;
  bool flying_ = false;
  std::shared_ptr<const IReaderUserData> ownerUserData_;
  int32_t power_ = 0;
  engine::Vector3 startPosition_;
  engine::Vector3 throwVelocity_;
  engine::Vector3 gravity_;
  engine::Vector3 prevPosition_;
  float t_ = 0;
  std::array<engine::RayHit, 10> hits_{};
  std::array<engine::Collider*, 20> novimCraftCubeHits_{};
  engine::Disposable flight_;
  engine::Subject<BombHit> onLocalPlayerHit_;
  engine::Subject<engine::Unit> onExplode_;
};

// A bomb the physics engine flies, exploding when the server clock reaches the throw's
// start plus its lifetime, so that every client's copy explodes at the same time.
class RaidBattleTimeBomb : public RaidBattleBomb {
 public:
  RaidBattleTimeBomb() = default;
  RaidBattleTimeBomb(const RaidBattleTimeBomb& other) = default;
  HV_CLONEABLE(RaidBattleTimeBomb)

  // explodeMsec := startMsec + lifetime × 1000, truncated.
  void SetStartMsec(int64_t startMsec);
  int64_t ExplodeMsec() const { return explodeMsec_; }
  engine::Task<void> Throw(std::shared_ptr<const IReaderUserData> ownerUserData, engine::Vector3 startPosition,
                           engine::Vector3 throwVelocity, engine::Vector3 gravity, int32_t power, float size) override;

 private:
  int64_t explodeMsec_ = 0;
};

// A harmless decoration: a bomb that launches itself from its parent, straight up the
// parent's up axis at a random speed, whenever the effect it watches starts playing, and
// explodes where it lands without hurting anybody. After the explosion it stays where it
// came down until the next launch.
//
//   auto* deco = obj->AddComponent<hv::RaidBattleBombExtension>();   // under its launcher
//   deco->SetDummyParticleSystem(effect);   // each start of `effect` launches it
class RaidBattleBombExtension : public RaidBattleBomb {
 public:
  static constexpr int32_t kLaunchSEID = 32;  // SeExplosionV1
  float maxThrowPower = 300;
  float minThrowPower = 50;
  float gravityMultiplier = 6;

  RaidBattleBombExtension() = default;
  RaidBattleBombExtension(const RaidBattleBombExtension& other);
  HV_CLONEABLE(RaidBattleBombExtension)

  void SetDummyParticleSystem(engine::ParticleRenderer* effect);
  bool IsPlaying() const { return isPlaying_; }
  int Launches() const { return launches_; }

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnReturnToPool() override;
  bool CheckOnlinePlayerHit() override { return false; }
  void CheckExplosionHit() override {}

 private:
  void OnPlay();
  void Launch();
  void ForEachEffect(const std::function<void(engine::ParticleRenderer&)>& f) const;

  engine::Ref<engine::ParticleRenderer> dummyParticleSystem_;
  bool isPlaying_ = false;
  bool started_ = false;
  int launches_ = 0;
};

// The scope on each bomb template: a copy made by a pool builds it as it wakes and takes
// the raid scope's collaborators into its bomb.
class RaidBattleBombLifetimeScope : public engine::LifetimeScope {
 public:
  RaidBattleBombLifetimeScope() = default;
  RaidBattleBombLifetimeScope(const RaidBattleBombLifetimeScope& other) : engine::LifetimeScope(other) {}
  HV_CLONEABLE(RaidBattleBombLifetimeScope)

  // A pool makes its copies at the scene's root: a copy's scope is put under the scope
  // that holds the pool, before the copy wakes.
  static void Adopt(RaidBattleBomb& copy, engine::SceneObject& pool);

 protected:
  void OnCreate() override {
    AddInjectedObject(&object());
    engine::LifetimeScope::OnCreate();
  }
};

}  // namespace hv
