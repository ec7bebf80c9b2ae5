#pragma once
// RaidBattleMeteorHandler: the attacks that rain bombs around their attacker (meteors)
// or spray a fan of them ahead of it. Every client runs every such attack itself: the
// seed in the attack record drives a generator of the attack's own, so all clients
// drop the same meteors at the same points in the same order, and a second attack of
// the same kind never moves the first one's remaining meteors. Start points go through
// the engine's one Euler convention and transform, so clients agree bit for bit.
//
//   handler->Attack(AttackType::RirozazMeteor, owner, attackerTransform, power, seed, ct);
//   auto points = hv::MeteorStartPoints(seed, 37, 30.f, pose);   // what Attack drops
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Records/Constants/AttackType.h"
#include "Core/Games/Host/ObjectPoolHandler.h"
#include "Core/Players/Online/RemoteActionEvents.h"
#include "Core/Games/Raid/Bomb/RaidBattleBomb.h"
#include "Core/Games/Raid/RaidAttackJudge.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Transform;
}

namespace hv {

class MyRandom;

// The attacker's world pose when an attack starts.
struct AttackerPose {
  engine::Vector3 position;
  engine::Quaternion rotation = engine::Quaternion::Identity();
  engine::Vector3 scale{1, 1, 1};

  static AttackerPose Of(const engine::Transform& transform);
  engine::Vector3 TransformPoint(engine::Vector3 local) const;
};

// The local start point of one meteor: (x, 40, z), x then z drawn in [-range, range].
engine::Vector3 GenerateRandomVector3(MyRandom& random, float range);
// The world start points of an attack of `count` meteors seeded with `seed`.
std::vector<engine::Vector3> MeteorStartPoints(int32_t seed, int32_t count, float range, const AttackerPose& pose);
// The launch velocities of a fan of `count` bombs: yaws evenly from -range to +range
// (straight ahead for fewer than 2), at `verticalAngle` degrees up, turned by the
// attacker's rotation, times `strength`.
std::vector<engine::Vector3> FanVelocities(int32_t count, float horizontalAngleRange, float verticalAngle,
                                           float strength, engine::Quaternion attackerRotation);

class RaidBattleMeteorHandlerPart : public ObjectPoolHandler<RaidBattleBomb> {
 public:
  static constexpr float kMeteorHeight = 40.f;
  static constexpr int kMeteorIntervalMs = 100;
  inline static const engine::Vector3 kMeteorVelocity{0, -12.f, 0};
  inline static const engine::Vector3 kGravity{0, -9.8f, 0};

  struct Settings {
    AttackType type = AttackType::Default;
    float startDelay = 3;
    int32_t meteorCount = 37;
    float meteorRange = 30;
    float sePitch = 1;
  };

  Settings& settings() { return settings_; }
  AttackType Type() const { return settings_.type; }
  // The collaborators handed to each new bomb; the services' sound also plays the fan's.
  void SetBombCollaborators(const IOnlineUsersManager* users, ICharacterActor* localActor,
                            RaidBattleBomb::Services services = {}) {
    users_ = users;
    localActor_ = localActor;
    services_ = std::move(services);
  }
  // Runs one attack by an attacker now at `pose`, its own generator seeded with `seed`.
  virtual engine::Task<void> Attack(std::shared_ptr<const IReaderUserData> ownerUserData, AttackerPose pose,
                                    int32_t power, int32_t seed, engine::CancellationToken ct);
  engine::Observable<BombHit> OnLocalPlayerHit() const { return onLocalPlayerHit_.AsObservable(); }
  // Every bomb thrown, with its start point (for traces and tests).
  engine::Observable<engine::Vector3> OnLaunch() const { return onLaunch_.AsObservable(); }

 protected:
  void OnInstantiate(RaidBattleBomb* obj) override;
  void Launch(const std::shared_ptr<const IReaderUserData>& owner, engine::Vector3 start, engine::Vector3 velocity,
              int32_t power);

  void PlaySound(int32_t seId) const;

  Settings settings_;

 private:
  const IOnlineUsersManager* users_ = nullptr;
  ICharacterActor* localActor_ = nullptr;
  RaidBattleBomb::Services services_;
  std::shared_ptr<const RaidAttackJudge> judge_ = std::make_shared<RaidAttackJudge>();
  engine::Subject<BombHit> onLocalPlayerHit_;
  engine::Subject<engine::Vector3> onLaunch_;
};

// A part that throws a fan of bombs ahead of the attacker instead of meteors.
class RaidBattleEnadoriBombHandler : public RaidBattleMeteorHandlerPart {
 public:
  struct FanSettings {
    engine::Vector3 offset{0, 0, 0};
    float horizontalAngleRange = 30;
    float verticalAngle = 30;
    float strength = 10;
  };
  FanSettings& fan() { return fan_; }
  engine::Task<void> Attack(std::shared_ptr<const IReaderUserData> ownerUserData, AttackerPose pose, int32_t power,
                            int32_t seed, engine::CancellationToken ct) override;

 private:
  FanSettings fan_;
};

class RaidBattleMeteorHandler : public engine::Behaviour, public engine::Injectable {
 public:
  // The remote players' meteors come from the replay's events (the raid scope's or the
  // presenter's hand-in).
  HV_INJECT(AppService<RemoteActionEvents>)
  void Construct(RemoteActionEvents* remoteActions) { remoteActions_ = remoteActions; }
  void Construct(const IOnlineUsersManager* users, ICharacterActor* localActor, RaidBattleBomb::Services bombServices = {});
  // Judges the power of remote players' meteors (the raid presenter's); without one the
  // forced bomb's power is the most a remote meteor carries.
  void SetAttackJudge(std::shared_ptr<const RaidAttackJudge> judge) { judge_ = std::move(judge); }
  void CollectParts();

  // Runs the attack of the first part of that type; nothing without one.
  engine::Task<void> AttackImpl(AttackType type, std::shared_ptr<const IReaderUserData> ownerUserData,
                                AttackerPose pose, int32_t power, int32_t seed, engine::CancellationToken ct);
  void Attack(AttackType type, std::shared_ptr<const IReaderUserData> ownerUserData, AttackerPose pose, int32_t power,
              int32_t seed, engine::CancellationToken ct);
  RaidBattleMeteorHandlerPart* GetPart(AttackType type) const;
  engine::Observable<BombHit> OnLocalPlayerHit() const { return onLocalPlayerHit_.AsObservable(); }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  std::vector<engine::Ref<RaidBattleMeteorHandlerPart>> parts_;
  RemoteActionEvents* remoteActions_ = nullptr;
  const IOnlineUsersManager* users_ = nullptr;
  ICharacterActor* localActor_ = nullptr;
  RaidBattleBomb::Services bombServices_;
  std::shared_ptr<const RaidAttackJudge> judge_ = std::make_shared<RaidAttackJudge>();
  engine::Subject<BombHit> onLocalPlayerHit_;
  engine::CompositeDisposable subscriptions_;
  engine::CompositeDisposable partSubscriptions_;
};

}  // namespace hv
