/*
 * Flies raid bombs, decides what stops them and applies their blasts. Throw resets a pooled copy
 * and subscribes Step to the frame updates; Step moves the bomb, then either lets it lapse or
 * hands over to Explode, which judges the damage once, waits for the effect and returns the bomb
 * to its pool. A blast that throws the local player starts a tumble that gives input back on
 * landing. The time bomb replaces the stepped flight with a rigid body and a server-clock wait,
 * while the decorative bomb launches itself whenever a watched effect starts and switches the
 * damage off.
 */
#include "Core/Games/Raid/Bomb/RaidBattleBomb.h"

#include "Core/Players/Voxel/NovimCraftCube.h"
#include "Core/Players/Voxel/VoxelGeometry.h"

#include "Core/Records/User/UserData.h"
#include "Core/Games/Raid/Minion/RaidBattleMinion.h"
#include "Core/Games/Raid/Minion/RaidBattleSummonHandler.h"
#include "Core/World/Gimmick/Contracts/ICharacterActor.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Players/Local/ILocalPlayerAvatar.h"
#include "Core/Room/Socket/IOnlineUsersManager.h"
#include "Core/Room/Socket/IRoomChannel.h"
#include "Core/QuarryKnights/Fortress/Facility.h"

#include "AV/ISoundEffectService.h"
#include "Base/AppService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Math/Random.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Reactive/Operators.h"
#include "engine/Render/ParticleRenderer.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/Layers.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace hv {

namespace {

bool OnLayer(const engine::SceneObject& o, std::string_view name) { return o.layer() == engine::Layers::NameToLayer(name); }

}  // namespace

// Computed from the total time rather than added up frame by frame, so frame rate does not bend
// the path. From the origin with velocity (0, 10, 0) and gravity (0, -9.8, 0), one second gives a
// height of 10 - 4.9 = 5.1.
engine::Vector3 BombFlightPosition(engine::Vector3 start, engine::Vector3 velocity, engine::Vector3 gravity, float t) {
  return start + velocity * t + gravity * (t * t / 2.f);
}

// Copies nothing of this class but the settings. Parts, services, collaborators, flight state and
// subscribers start empty, so a copy never points at the template's children and has to be wired
// itself.
RaidBattleBomb::RaidBattleBomb(const RaidBattleBomb& other) : PooledObject(other), settings_(other.settings_) {}

void RaidBattleBomb::SetParts(engine::SceneObject* bulletModel, engine::SceneObject* warningArea,
                              engine::SceneObject* explosion) {
  bulletModel_ = engine::Ref(bulletModel);
  warningArea_ = engine::Ref(warningArea);
  explosion_ = engine::Ref(explosion);
}

void RaidBattleBomb::OnCreate() { FindParts(); }

void RaidBattleBomb::FindParts() {
  // A copy finds its own parts by the template's names.
  auto child = [this](const char* name) -> engine::SceneObject* {
    engine::Transform* t = transform().Find(name);
    return t != nullptr ? &t->object() : nullptr;
  };
  // Parts that are already set are kept, so a second call from Initialize does not undo SetParts;
  // a missing child leaves the reference empty, which the users of each part check for.
  if (!bulletModel_) bulletModel_ = engine::Ref(child("BulletModel"));
  if (!warningArea_) warningArea_ = engine::Ref(child("WarningArea"));
  if (!explosion_) explosion_ = engine::Ref(child("Explosion"));
}

void RaidBattleBomb::Constructor(const IOnlineUsersManager* onlineUsersManager, ICharacterActor* localCharacterActor,
                                 ILocalPlayerAvatar* localPlayerAvatar) {
  onlineUsersManager_ = onlineUsersManager;
  localCharacterActor_ = localCharacterActor;
  localPlayerAvatar_ = localPlayerAvatar;
}

void RaidBattleBomb::InjectFrom(engine::LifetimeScope& scope) {
  // A scope without a local character (a test's, the editor's) leaves what the pool gave.
  const std::vector<ICharacterActor*> actors = scope.ResolveAll<ICharacterActor>();
  // With several registrations the last one resolved wins; with none, the actor already held is
  // kept instead of being overwritten with null.
  ICharacterActor* actor = actors.empty() ? localCharacterActor_ : actors.back();
  // The room's table as the scope hands an optional app service: none outside a room.
  const IOnlineUsersManager* users =
      onlineUsersManager_ != nullptr
          ? onlineUsersManager_
          : engine::DependencyTraits<OptionalAppService<IOnlineUsersManager>>::Get(scope);
  const std::vector<ILocalPlayerAvatar*> avatars = scope.ResolveAll<ILocalPlayerAvatar>();
  Constructor(users, actor, avatars.empty() ? localPlayerAvatar_ : avatars.back());
}

std::shared_ptr<UserRepository> RaidBattleBomb::LocalRepository() const {
  // The slot is read on each call rather than cached, so a change of the current repository is
  // picked up.
  return services_.user ? services_.user->current : nullptr;
}

std::shared_ptr<const IReaderUserData> RaidBattleBomb::LocalUser() const {
  auto repository = LocalRepository();
  return repository ? repository->UserData() : nullptr;
}

void RaidBattleBomb::PlaySound(int32_t seId, float volume) const {
  if (services_.sound) services_.sound->PlaySE(seId, volume);
}

ILocalPlayerAvatar* RaidBattleBomb::LocalAvatar() const {
  if (localPlayerAvatar_ != nullptr) return localPlayerAvatar_;
  if (localCharacterActor_ == nullptr) return nullptr;
  return localCharacterActor_->ActorObject().GetComponentInChildren<LocalPlayerCustomize>(true);
}

bool RaidBattleBomb::OwnerIsLocalPlayer() const {
  auto local = LocalUser();
  // A missing owner or a missing local user gives false, so an ownerless bomb is treated as
  // somebody else's.
  return ownerUserData_ && local && ownerUserData_->UID() == local->UID();
}

void RaidBattleBomb::Show(bool on) { object().SetActive(on); }

engine::Task<void> RaidBattleBomb::Initialize() {
  // Both flags are needed: isInitialized_ stops a repeat after completion, and initializing_ stops
  // a second caller from loading another model while the first is suspended in the load.
  if (isInitialized_ || initializing_) co_return;
  initializing_ = true;
  FindParts();
  if (settings_.useItemAddress && !settings_.itemAddress.empty() && services_.loader) {
    // A model that does not load leaves the template's model in place.
    try {
      auto load = services_.loader(settings_.itemAddress, DestroyToken());
      engine::SceneObject* model = co_await load;
      if (model != nullptr) {
        model->transform().SetParent(&transform(), false);
        model->transform().SetLocalPosition(settings_.itemOffset);
        model->transform().SetLocalRotation(engine::Quaternion::Euler(settings_.itemRotation));
        model->transform().SetLocalScale(settings_.itemScale);
        model->SetActive(true);
        // The old model is hidden only once the new one is attached, and before bulletModel_ is
        // pointed away from it; afterwards this class could no longer reach it.
        if (engine::SceneObject* old = bulletModel_.Get()) old->SetActive(false);
        bulletModel_ = engine::Ref(model);
      }
    } catch (const engine::OperationCanceledException&) {
      throw;
    } catch (const std::exception& e) {
      engine::Debug::LogWarning("raid bomb: the model {} did not load ({}); the template's model stays",
                                settings_.itemAddress, e.what());
    }
  }
  if (settings_.isMeteor) {
    // Gives each meteor copy its own yaw, in whole degrees.
    transform().Rotate(0, static_cast<float>(engine::Random::Range(0, 360)), 0);
  }
  Show(false);
  isInitialized_ = true;
  initializing_ = false;
}

engine::Task<void> RaidBattleBomb::SetWeaponItem(std::string weaponAddress) {
  // itemAddress starts at the default address even when no model was loaded for it, so asking for
  // the default item also returns here and keeps the current model.
  if (weaponAddress.empty() || weaponAddress == settings_.itemAddress) co_return;
  if (!services_.loader) co_return;
  auto load = services_.loader(weaponAddress, DestroyToken());
  engine::SceneObject* model = nullptr;
  try {
    model = co_await load;
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("raid bomb: the weapon model {} did not load ({})", weaponAddress, e.what());
  }
  // Named only once its model is here: a failed load may be tried again by the next throw.
  if (model == nullptr) co_return;
  settings_.itemAddress = weaponAddress;
  model->transform().SetParent(&transform(), false);
  model->transform().SetLocalRotation(engine::Quaternion::Euler(180, 0, 0));
  model->transform().SetLocalPosition(engine::Vector3::Zero());
  model->SetActive(true);
  if (engine::SceneObject* old = bulletModel_.Get()) old->SetActive(false);
  bulletModel_ = engine::Ref(model);
}

engine::Task<void> RaidBattleBomb::Throw(std::shared_ptr<const IReaderUserData> ownerUserData,
                                         engine::Vector3 startPosition, engine::Vector3 throwVelocity,
                                         engine::Vector3 gravity, int32_t power, float size) {
  if (!isInitialized_) {
    auto init = Initialize();
    co_await init;
  }
  // Explode hides the model and the marker and leaves a reused copy inactive, so the visible state
  // is rebuilt for each throw.
  Show(true);
  if (engine::SceneObject* model = bulletModel_.Get()) model->SetActive(true);
  if (engine::SceneObject* warning = warningArea_.Get()) warning->SetActive(true);
  if (engine::SceneObject* boom = explosion_.Get()) boom->SetActive(false);
  ownerUserData_ = std::move(ownerUserData);
  power_ = power;
  startPosition_ = startPosition;
  throwVelocity_ = throwVelocity;
  gravity_ = gravity;
  transform().SetPosition(startPosition);
  // The first collision segment must begin at the throw point. A leftover position from the
  // previous flight would sweep across the map and could hit something far away.
  prevPosition_ = startPosition;
  transform().SetLocalScale(engine::Vector3::One() * size);
  t_ = 0;
  flying_ = true;
  // Ends the subscription of an earlier flight before a new one starts; two of them would advance
  // t_ twice a frame.
  flight_.Dispose();
  flight_ = engine::Observables::EveryUpdate().Subscribe(
      [this](int64_t) { Step(static_cast<float>(engine::Time::deltaTime())); });
}

bool RaidBattleBomb::Step(float dt) {
  if (!flying_) return false;
  t_ += dt;
  // The limit itself still flies: with a lifetime of 5, a t_ of exactly 5 continues and the first
  // step beyond it lapses.
  if (t_ > settings_.lifetime) {
    // Lapsed: no explosion, no damage, no sound.
    flying_ = false;
    flight_.Dispose();
    // Sent for a lapse too, so a subscriber waiting for this bomb to finish is not left hanging;
    // OnExplode alone therefore does not prove that there was a blast.
    onExplode_.OnNext(engine::Unit{});
    if (engine::SceneObject* model = bulletModel_.Get()) model->SetActive(false);
    ReturnToPool();
    return false;
  }
  const engine::Vector3 position = BombFlightPosition(startPosition_, throwVelocity_, gravity_, t_);
  transform().SetPosition(position);
  if (settings_.isLookForward) {
    // The derivative of the flight path, which is the current direction of travel. Thrown at (0,
    // 0, 10) under -9.8, after one second it is (0, -9.8, 10), a nose-down angle of about 44
    // degrees.
    const engine::Vector3 along = throwVelocity_ + gravity_ * t_;
    // At the top of a vertical throw the velocity passes through zero, which gives no direction to
    // look along; the last rotation is kept.
    if (along.magnitude() > 1e-5f) transform().SetRotation(engine::Quaternion::LookRotation(along));
  }
  // The segment test comes first because it also moves prevPosition_ forward. The distance test
  // against remote players runs only when the segment met nothing.
  if (CollidesOnSegment() || CheckOnlinePlayerHit()) {
    // The flight is ended before the explosion begins, so no further step can move the bomb or
    // explode it again while the effect plays.
    flying_ = false;
    flight_.Dispose();
    Explode().Forget();
    return false;
  }
  return true;
}

// Sweeps the stretch covered since the last step instead of testing the end point, so a fast bomb
// does not skip thin walls: at 30 units a second and 60 frames a second it moves half a unit per
// step.
bool RaidBattleBomb::CollidesOnSegment() {
  std::vector<std::string_view> names = {"Default", "Ignore Camera Collider", "OnlinePlayer", "Novim01", "Invisible"};
  const bool ownerIsLocal = OwnerIsLocalPlayer();
  // The thrower's own body is left out of the mask, or the bomb could burst in the hand that
  // throws it. Meteors likewise pass through the boss.
  if (!ownerIsLocal) names.push_back("Player");
  if (!settings_.isMeteor) names.push_back("BossPlayer");
  uint32_t mask = 0;
  for (std::string_view name : names) {
    const int layer = engine::Layers::NameToLayer(name);
    // A name without a layer yields a negative number, and shifting by that would be undefined.
    if (layer >= 0) mask |= 1u << layer;
  }
  const engine::Vector3 current = transform().position();
  const engine::Vector3 segment = current - prevPosition_;
  const float length = segment.magnitude();
  const engine::Vector3 from = prevPosition_;
  // Advanced before any return, so the next sweep starts where this one ended.
  prevPosition_ = current;
  // Without movement there is no direction, and the division below would be by zero.
  if (length <= 1e-6f) return false;
  const engine::Ray ray(from, segment / length);
  int count = 0;
  // A positive hitSize sweeps a sphere and yields at most one hit; otherwise a thin ray collects
  // its hits into the fixed array of ten.
  if (settings_.hitSize > 0) {
    engine::RayHit hit;
    if (engine::Physics::CastSphere(ray, settings_.hitSize, length, &hit, static_cast<int>(mask),
                                    engine::QueryTriggers::Collide)) {
      hits_[0] = hit;
      count = 1;
    }
  } else {
    count = engine::Physics::CastRayAll(ray, length, hits_, static_cast<int>(mask), engine::QueryTriggers::Collide);
  }
  for (int i = 0; i < count; ++i) {
    engine::Collider* collider = hits_[static_cast<std::size_t>(i)].collider;
    if (collider == nullptr) continue;
    const engine::SceneObject& o = collider->object();
    // These layers stop the bomb without the renderer test below, which is how an unseen barrier
    // can still block it.
    if (OnLayer(o, "Player") || OnLayer(o, "BossPlayer") || OnLayer(o, "Invisible")) return true;
    if (OnLayer(o, "OnlinePlayer")) {
      // Colliders named after a remote player are passed over here and left to
      // CheckOnlinePlayerHit, which knows teams and hit points. Anything else on that layer stops
      // the bomb.
      if (o.name().find("OnlinePlayer") == std::string::npos) return true;
      continue;
    }
    // The bomb's own direct children, its model among them, travel with it and must not count as
    // obstacles.
    if (o.transform().parent() == &transform()) continue;
    auto* renderer = o.GetComponent<engine::Renderer>();
    // Only something visibly drawn blocks here; since triggers are included in the query, unseen
    // trigger volumes would otherwise end the flight.
    if (renderer != nullptr && renderer->enabled()) return true;
  }
  return false;
}

// Decides only whether the flight ends at a remote player; no damage is dealt to that player here.
// The injected table is preferred, with the service locator as fallback.
bool RaidBattleBomb::CheckOnlinePlayerHit() {
  const auto* users = onlineUsersManager_ != nullptr ? onlineUsersManager_ : ServiceLocator::TryGet<IOnlineUsersManager>();
  if (users == nullptr) return false;
  const engine::Vector3 position = transform().position();
  const std::optional<std::string> ownerTeam = ownerUserData_ ? ownerUserData_->TeamId() : std::nullopt;
  for (const IOnlinePlayer* player : users->OnlinePlayers()) {
    if (player == nullptr) continue;
    if (ownerUserData_ && player->UserId() == ownerUserData_->UID()) continue;
    const IReaderUserData* data = player->PlayerUserData();
    // An owner without a team spares nobody but himself. Players whose data is missing skip both
    // this test and the hit point test, so they can still be hit.
    if (data != nullptr && ownerTeam && data->TeamId() == ownerTeam) continue;
    if (data != nullptr && data->HP() == 0) continue;
    // Measured to a point one unit above the avatar's position. With a hitDistance of 0.5 and an
    // avatar at the origin, a bomb at height 1.4 hits (0.4 away), while one at height 0 does not
    // (1.0 away).
    if (engine::Vector3::Distance(player->AvatarPosition() + engine::Vector3::Up(), position) < settings_.hitDistance) {
      return true;
    }
  }
  return false;
}

engine::Task<void> RaidBattleBomb::Explode() {
  if (engine::SceneObject* boom = explosion_.Get()) boom->SetActive(true);
  // OnExplode fires at one of two places, here or after the effect, depending on the setting, so
  // one explosion notifies once.
  if (!settings_.isWaitNextUntilExplosionComplete) onExplode_.OnNext(engine::Unit{});
  if (!settings_.isWaitBulletDisableUntilExplosionComplete) {
    if (engine::SceneObject* model = bulletModel_.Get()) model->SetActive(false);
  }
  if (engine::SceneObject* warning = warningArea_.Get()) warning->SetActive(false);
  // Damage is judged once, at the start of the effect, with the bomb still at the point of impact.
  CheckExplosionHit();
  PlaySound(settings_.isMeteor ? ExplosionSEIDList[static_cast<std::size_t>(engine::Random::Range(0, 4))] : kBurstSEID,
            1.f);
  auto wait = WaitForExplosion();
  co_await wait;
  if (engine::SceneObject* model = bulletModel_.Get()) model->SetActive(false);
  if (engine::SceneObject* boom = explosion_.Get()) boom->SetActive(false);
  // Returned before the late notification, so a subscriber that reacts by throwing again runs
  // after this bomb has been handed back.
  ReturnToPool();
  if (settings_.isWaitNextUntilExplosionComplete) onExplode_.OnNext(engine::Unit{});
}

engine::Task<void> RaidBattleBomb::WaitForExplosion() {
  auto wait = engine::DelaySeconds(settings_.explosionSeconds, DestroyToken());
  co_await wait;
}

void RaidBattleBomb::CheckExplosionHit() {
  const engine::Vector3 centre = transform().position();
  const float reach = settings_.explosionRadius;
  auto local = LocalUser();
  const std::optional<std::string> ownerTeam = ownerUserData_ ? ownerUserData_->TeamId() : std::nullopt;
  const bool ownerIsLocal = OwnerIsLocalPlayer();

  // The local player: judged here only, for every bomb of somebody else's team.
  bool exposed = settings_.isDamageSelf;
  // Only a known shared team spares the local player. An owner without a team, or a missing local
  // user, leaves the player exposed, and isDamageSelf exposes the player whoever threw the bomb.
  if (!ownerIsLocal && (!ownerTeam || !local || local->TeamId() != ownerTeam)) exposed = true;
  if (exposed && localCharacterActor_ != nullptr) {
    engine::SceneObject& body = localCharacterActor_->ActorObject();
    bool hit = false;
    bool weakPoint = false;
    if (local && local->IsBoss()) {
      // A boss body has several colliders. The loop goes on after the first hit because a weak
      // point may come later in the list, and one reached weak point is enough to mark the whole
      // hit.
      for (engine::Collider* c : body.GetComponentsInChildren<engine::Collider>()) {
        if (engine::Vector3::Distance(engine::Physics::ClosestPoint(centre, *c), centre) < reach) {
          hit = true;
          weakPoint = weakPoint || c->object().name().find("WeakPoint") != std::string::npos;
        }
      }
    } else {
      auto* capsule = body.GetComponentInChildren<engine::CapsuleCollider>();
      // The distance runs to the surface of the capsule, so a blast can reach the body without
      // reaching its centre; without a capsule the object's position stands in.
      const engine::Vector3 nearest =
          capsule != nullptr ? engine::Physics::ClosestPoint(centre, *capsule) : body.transform().position();
      hit = engine::Vector3::Distance(nearest, centre) < reach;
    }
    auto repository = LocalRepository();
    const bool blowing = repository && repository->IsBlowingAway();
    // A player still tumbling from an earlier blast takes no further hit, and one with no hit
    // points left is ignored; when there is no user data the player counts as alive.
    if (hit && !blowing && (!local || local->HP() > 0)) {
      // Published before the blow-away, so subscribers still see the player as not blowing away.
      onLocalPlayerHit_.OnNext(BombHit{power_, weakPoint, ownerUserData_});
      BlowAwayLocalPlayer();
    }
  }

  // The minions simulated here.
  for (RaidBattleMinion* minion : RaidBattleSummonHandler::GetMinions()) {
    if (minion->Dead()) continue;
    if (ownerTeam && minion->TeamId() == *ownerTeam) continue;
    if (engine::Vector3::Distance(minion->GetClosestPoint(centre), centre) < reach) {
      minion->ReceiveDamage(power_, centre, settings_.knockBackPower, ownerUserData_);
    }
  }

  // The creative world's placed cubes: the owner's client blows them up, once each.
  if (ownerIsLocal) {
    // The query fills a fixed buffer, so one blast handles at most 64 cube colliders.
    std::vector<engine::Collider*> cubes(64);
    const int cubeMask = 1 << VoxelGeometry::Layer(VoxelGeometry::kNovim01);
    const int hits = engine::Physics::OverlapSphere(centre, reach, cubes, cubeMask, engine::QueryTriggers::Collide);
    std::unordered_set<NovimCraftCube*> blown;
    for (int i = 0; i < hits; ++i) {
      engine::Collider* c = cubes[static_cast<std::size_t>(i)];
      auto* cube = c ? c->object().GetComponent<NovimCraftCube>() : nullptr;
      // The insert succeeds only the first time a cube is seen, so a cube with several colliders
      // in reach explodes once.
      if (cube && blown.insert(cube).second) cube->Explode();
    }
  }

  // Fortress facilities: once for each of their colliders that the blast reaches.
  std::vector<engine::Collider*> near(100);
  const uint32_t mask = engine::Layers::GetMask({"Default", "Ignore Camera Collider", "Animal"});
  const int count = engine::Physics::OverlapSphere(centre, reach, near, static_cast<int>(mask),
                                                   engine::QueryTriggers::Collide);
  for (int i = 0; i < count; ++i) {
    engine::Collider* c = near[static_cast<std::size_t>(i)];
    if (c == nullptr) continue;
    // Searched upwards because the collider that was reached may sit on a child of the facility.
    auto* facility = c->object().GetComponentInParent<Facility>();
    if (facility == nullptr) continue;
    // An owner without a team damages facilities of every team.
    if (!ownerTeam || facility->TeamId() != *ownerTeam) facility->Damage(power_);
  }
}

void RaidBattleBomb::BlowAwayLocalPlayer() {
  const float power = settings_.knockBackPower;
  // A bomb without knock-back power still reports its hit, but takes no control away and starts no
  // tumble.
  if (power <= 0 || localCharacterActor_ == nullptr) return;
  engine::Vector3 d = localCharacterActor_->ActorObject().transform().position() - transform().position();
  // Flattened so that a height difference does not weaken the sideways push. With power 5 and the
  // player due +X of the bomb, the velocity becomes (5, 5, 0), a 45 degree launch.
  d.y = 0;
  d = d.normalized();
  // Keeps the character airborne for the first frames; TumbleUntilLanded waits out the same count
  // before it believes the ground.
  localCharacterActor_->ForceNotGrounded(kForcedAirFrames);
  localCharacterActor_->SetVelocity(engine::Vector3(d.x * power, power, d.z * power));
  auto* input = services_.input;
  // Counted, not a flag: this one block has to be matched by exactly one SubMovableFilterCount,
  // which the tumble's release performs.
  if (input != nullptr) input->AddMovableFilterCount();
  auto repository = LocalRepository();
  if (repository) repository->SetIsBlowingAway(true);
  Tumble tumble;
  ILocalPlayerAvatar* avatar = LocalAvatar();
  engine::Transform* pivot = avatar != nullptr ? avatar->PlayerPivotTransform() : nullptr;
  if (pivot != nullptr) {
    tumble.pivot = engine::Ref<engine::Transform>(pivot);
    tumble.localRotation = pivot->localRotation();
    tumble.worldRotation = pivot->rotation();
  }
  // The cross product with down gives a level axis at right angles to the push, so the avatar tips
  // along it. A player at +X yields (0, 0, -1); one straight above yields zero, which the tumble
  // replaces.
  tumble.axis = engine::Vector3::Cross(localCharacterActor_->ActorObject().transform().position() - transform().position(),
                                       engine::Vector3::Down());
  TumbleUntilLanded(localCharacterActor_, std::move(tumble), input, repository).Forget();
}

engine::Task<void> RaidBattleBomb::TumbleUntilLanded(ICharacterActor* actor, Tumble tumble,
                                                     InputSettingsRepository* input,
                                                     std::shared_ptr<UserRepository> repository) {
  // Runs on both ways out, landing and cancellation. It may hold tumble by reference because the
  // parameter lives in the coroutine's frame as long as the lambda does.
  auto release = [input, repository, &tumble] {
    if (engine::Transform* pivot = tumble.pivot.Get()) pivot->SetLocalRotation(tumble.localRotation);
    // A quit ends the services before the scene: the block goes only with the
    // repository that took it, if it is still there.
    auto* still = ServiceLocator::TryGet<InputSettingsRepository>();
    if (input != nullptr && still == input) still->SubMovableFilterCount();
    if (repository) repository->SetIsBlowingAway(false);
  };
  const engine::Vector3 axis = tumble.axis.magnitude() > 1e-5f ? tumble.axis.normalized() : engine::Vector3::Right();
  float t = 0;
  int frames = 0;
  try {
    for (;;) {
      // Tied to the bomb's destruction, not to its flight, so the tumble carries on after the bomb
      // has gone back to its pool.
      auto next = engine::NextFrame(DestroyToken());
      co_await next;
      // Ten seconds a cycle, started again for as long as the player is in the air.
      t = std::fmod(t + static_cast<float>(engine::Time::deltaTime()), kTumbleCycleSeconds);
      if (engine::Transform* pivot = tumble.pivot.Get()) {
        // Applied right to left: the starting rotation, a spin of ten turns a second, then a tilt
        // of 100 degrees a second that stops at 180 after 1.8 seconds. A ten-second cycle holds
        // 100 whole turns, so the spin wraps without a jump.
        pivot->SetRotation(engine::Quaternion::AngleAxis(std::min(100.f * t, 180.f), axis) *
                           engine::Quaternion::AngleAxis(3600.f * t, engine::Vector3::Up()) * tumble.worldRotation);
      }
      // The forced air time first: the ground counts only after it.
      if (++frames > kForcedAirFrames && actor->IsGrounded()) break;
    }
  } catch (const engine::OperationCanceledException&) {
    // Destroying the bomb mid-tumble must still give back input and clear the blowing-away state,
    // or the player would stay locked.
    release();
    throw;
  }
  release();
}

// Also ends a flight that was still running when the bomb is taken back; in that case OnExplode is
// not sent from here.
void RaidBattleBomb::OnReturnToPool() {
  flying_ = false;
  flight_.Dispose();
  Show(false);
}

// --- time bomb ---

void RaidBattleTimeBomb::SetStartMsec(int64_t startMsec) {
  // Has to be called before Throw, which reads the result. A start of 1000 with a lifetime of 2.5
  // gives 3500.
  explodeMsec_ = startMsec + static_cast<int64_t>(static_cast<double>(settings_.lifetime) * 1000.0);
}

// Does not subscribe Step, so neither the segment test nor the lapse applies and IsFlying stays
// false; gravity and size are ignored.
engine::Task<void> RaidBattleTimeBomb::Throw(std::shared_ptr<const IReaderUserData> ownerUserData,
                                             engine::Vector3 startPosition, engine::Vector3 throwVelocity,
                                             engine::Vector3 /*gravity*/, int32_t power, float /*size*/) {
  if (!isInitialized_) {
    auto init = Initialize();
    co_await init;
  }
  Show(true);
  if (engine::SceneObject* model = bulletModel_.Get()) model->SetActive(true);
  ownerUserData_ = std::move(ownerUserData);
  power_ = power;
  transform().SetPosition(startPosition);
  if (auto* body = GetComponent<engine::RigidBody>()) body->SetVelocity(throwVelocity);
  // Copied into the condition, so a later SetStartMsec does not shift a throw that is already
  // waiting.
  const int64_t explodeAt = explodeMsec_;
  IRoomChannel* channel = services_.room;
  auto due = engine::WaitUntil(
      [explodeAt, channel] {
        // A throw that arrives after its due time passes at once, as does one without a room
        // channel.
        return channel == nullptr || channel->ServerTimeMs() >= explodeAt;
      },
      DestroyToken());
  co_await due;
  Explode().Forget();
}

// --- the bomb template's scope ---

void RaidBattleBombLifetimeScope::Adopt(RaidBattleBomb& copy, engine::SceneObject& pool) {
  auto* scope = copy.object().GetComponent<RaidBattleBombLifetimeScope>();
  if (scope == nullptr || scope->IsBuilt()) return;
  // Starts at the pool's own object and climbs, so the nearest enclosing scope becomes the parent;
  // if there is none, the copy's scope is left without one.
  for (engine::SceneObject* o = &pool; o != nullptr; o = o->parent()) {
    if (auto* above = o->GetComponent<engine::LifetimeScope>()) {
      scope->SetParent(above);
      return;
    }
  }
}

// --- decorative bomb ---

RaidBattleBombExtension::RaidBattleBombExtension(const RaidBattleBombExtension& other)
    : RaidBattleBomb(other),
      maxThrowPower(other.maxThrowPower),
      minThrowPower(other.minThrowPower),
      gravityMultiplier(other.gravityMultiplier) {}

// The copy constructor does not carry the watched effect over, so each copy needs this call before
// it can launch.
void RaidBattleBombExtension::SetDummyParticleSystem(engine::ParticleRenderer* effect) {
  dummyParticleSystem_ = engine::Ref<engine::ParticleRenderer>(effect);
}

void RaidBattleBombExtension::ForEachEffect(const std::function<void(engine::ParticleRenderer&)>& f) const {
  engine::ParticleRenderer* effect = dummyParticleSystem_.Get();
  if (effect == nullptr) return;
  for (engine::ParticleRenderer* e : effect->object().GetComponentsInChildren<engine::ParticleRenderer>(true)) {
    if (e != nullptr) f(*e);
  }
}

void RaidBattleBombExtension::OnStart() {
  Initialize().Forget();
  // Shown where it rests from the start; only the explosion waits for a landing.
  object().SetActive(true);
  if (engine::SceneObject* model = bulletModel_.Get()) model->SetActive(true);
  if (engine::SceneObject* boom = explosion_.Get()) boom->SetActive(false);
  started_ = true;
}

void RaidBattleBombExtension::OnUpdate() {
  if (!started_) return;
  engine::ParticleRenderer* effect = dummyParticleSystem_.Get();
  if (effect == nullptr) return;
  // Acts on the change from stopped to playing: isPlaying_ remembers a start already handled, so a
  // long effect launches one bomb, and clearing it below arms the next start.
  if (effect->isPlaying()) {
    if (!isPlaying_) OnPlay();
  } else {
    isPlaying_ = false;
  }
}

void RaidBattleBombExtension::OnPlay() {
  // The watched effect restarts on its own, its children left to the launch.
  ForEachEffect([](engine::ParticleRenderer& e) {
    e.Stop();
    e.Clear();
  });
  if (engine::ParticleRenderer* effect = dummyParticleSystem_.Get()) effect->Play();
  Launch();
  isPlaying_ = true;
}

void RaidBattleBombExtension::Launch() {
  engine::Transform* parent = transform().parent();
  // The launch follows the parent's up axis and position; without a parent it goes along world up
  // from where the bomb stands.
  const engine::Quaternion rotation = parent != nullptr ? parent->rotation() : engine::Quaternion::Identity();
  const engine::Vector3 start = parent != nullptr ? parent->position() : transform().position();
  const float speed = engine::Random::Range(minThrowPower, maxThrowPower);
  ++launches_;
  // Thrown with an empty user and zero power. At the default multiplier of 6 a gravity of 9.8
  // becomes 58.8, so a launch at speed 147 reaches its top after 2.5 seconds.
  Throw(std::make_shared<UserData>(), start, (rotation * engine::Vector3::Up()) * speed,
        engine::Physics::gravity() * gravityMultiplier, 0, 1.f)
      .Forget();
  PlaySound(kLaunchSEID, 0.5f);
}

void RaidBattleBombExtension::OnReturnToPool() {
  // Not pooled: it stays shown where it came down, its watched effect quiet.
  RaidBattleBomb::OnReturnToPool();
  // Must follow the base call, which hides the object. Stopping the effects also lets OnUpdate see
  // them quiet and rearm for the next launch.
  object().SetActive(true);
  if (engine::SceneObject* model = bulletModel_.Get()) model->SetActive(true);
  ForEachEffect([](engine::ParticleRenderer& e) {
    e.Stop();
    e.Clear();
  });
}

}  // namespace hv
