/*
 * Flies a pooled raid bomb along an arc, decides where it bursts and deals the blast's damage.
 * Throw resets the state and subscribes Step to every frame; Step moves the bomb, tests the path
 * just covered and hands over to Explode, which applies the hits, waits out the effect and returns
 * the bomb to its pool. A bomb that outlives its lifetime goes back without a blast. The time bomb
 * replaces the computed flight with a rigid body and a deadline on the room's server clock, but
 * shares Explode.
 */
#include "Core/Game/Raid/Bomb/RaidBattleBomb.h"

#include "Core/Service/Avatar/Voxel/NovimCraftCube.h"
#include "Core/Service/Avatar/Voxel/VoxelGeometry.h"

#include "Core/Data/User/UserData.h"
#include "Core/Game/Raid/Minion/RaidBattleMinion.h"
#include "Core/Game/Raid/Minion/RaidBattleSummonHandler.h"
#include "Core/Gimmick/Contracts/ICharacterActor.h"
#include "Core/Repositories/InputSettings/InputSettingsRepository.h"
#include "Core/Repositories/User/UserRepository.h"
#include "Core/Socket/IOnlineUsersManager.h"
#include "Core/Socket/IRoomChannel.h"
#include "Core/Views/QK/Facility.h"

#include "AV/ISoundEffectService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Math/Random.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Reactive/Operators.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/Layers.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

#include <array>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace hv {

namespace {

// The app's loader of item models for bombs, kept by a service so that a fresh locator
// starts without one.
class RaidBombModelLoader final : public Service<RaidBombModelLoader> {
 public:
  RaidBattleBomb::ModelLoader loader;
};

// Returns a reference in both cases, so the fallback has to be a static: an empty function that
// callers test before use. Without a registered loader, bombs keep the template's model.
const RaidBattleBomb::ModelLoader& Loader() {
  static const RaidBattleBomb::ModelLoader none;
  auto* service = ServiceLocator::TryGet<RaidBombModelLoader>();
  return service != nullptr ? service->loader : none;
}

// Null when there is no user repository; callers handle a missing local user.
std::shared_ptr<const IReaderUserData> LocalUser() {
  auto repository = UserRepository::GetInstance();
  return repository ? repository->UserData() : nullptr;
}

void PlaySound(int32_t seId, float volume) {
  if (auto* se = ServiceLocator::TryGet<ISoundEffectService>()) se->PlaySE(seId, volume);
}

bool OnLayer(const engine::SceneObject& o, std::string_view name) { return o.layer() == engine::Layers::NameToLayer(name); }

}  // namespace

// Computes the position from the throw's start values instead of adding up frame steps, so the arc
// does not depend on the frame rate. With start (0,0,0), velocity (0,10,5), gravity (0,-10,0) and
// t = 1 the result is (0, 10 - 5, 5) = (0,5,5).
engine::Vector3 BombFlightPosition(engine::Vector3 start, engine::Vector3 velocity, engine::Vector3 gravity, float t) {
  return start + velocity * t + gravity * (t * t / 2.f);
}

// One loader serves all bombs, because it is kept in the service and not in the instance.
void RaidBattleBomb::SetModelLoader(ModelLoader loader) {
  ServiceLocator::Get<RaidBombModelLoader>()->loader = std::move(loader);
}

// Copies the settings alone out of this class's own state. Part references, owner and flight state
// start afresh, otherwise a copy would switch the template's models on and off instead of its own.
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
  // Parts given through SetParts stay; only empty references are looked up. A child that is not
  // found leaves its reference empty, and each use of a part tests for that.
  if (!bulletModel_) bulletModel_ = engine::Ref(child("BulletModel"));
  if (!warningArea_) warningArea_ = engine::Ref(child("WarningArea"));
  if (!explosion_) explosion_ = engine::Ref(child("Explosion"));
}

// Both pointers are held without ownership and may be null: CheckOnlinePlayerHit then asks the
// service locator for the users, and the blast skips the local player.
void RaidBattleBomb::Constructor(const IOnlineUsersManager* onlineUsersManager, ICharacterActor* localCharacterActor) {
  onlineUsersManager_ = onlineUsersManager;
  localCharacterActor_ = localCharacterActor;
}

// False when either the owner or the local user is unknown, so such a bomb is treated as somebody
// else's.
bool RaidBattleBomb::OwnerIsLocalPlayer() const {
  auto local = LocalUser();
  return ownerUserData_ && local && ownerUserData_->UID() == local->UID();
}

void RaidBattleBomb::Show(bool on) { object().SetActive(on); }

// Runs its body once per bomb and leaves it hidden, so Throw has to show the bomb after awaiting
// this. The flag initializing_ keeps a second call from loading the model twice while the first is
// suspended.
engine::Task<void> RaidBattleBomb::Initialize() {
  if (isInitialized_ || initializing_) co_return;
  initializing_ = true;
  FindParts();
  if (settings_.useItemAddress && !settings_.itemAddress.empty() && Loader()) {
    // A model that does not load leaves the template's model in place.
    try {
      auto load = Loader()(settings_.itemAddress, DestroyToken());
      engine::SceneObject* model = co_await load;
      if (model != nullptr) {
        // The false argument keeps the model's local values instead of its world pose; the next
        // three lines then set offset, rotation and scale relative to the bomb.
        model->transform().SetParent(&transform(), false);
        model->transform().SetLocalPosition(settings_.itemOffset);
        model->transform().SetLocalRotation(engine::Quaternion::Euler(settings_.itemRotation));
        model->transform().SetLocalScale(settings_.itemScale);
        model->SetActive(true);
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
    // Turns each meteor by a random whole angle about the vertical axis, so that repeated meteors
    // do not look alike.
    transform().Rotate(0, static_cast<float>(engine::Random::Range(0, 360)), 0);
  }
  Show(false);
  isInitialized_ = true;
  initializing_ = false;
}

// Swaps the bullet model for that of the thrown weapon. An empty address or the one already in
// settings_ returns at once, so repeated throws of one weapon load it once.
engine::Task<void> RaidBattleBomb::SetWeaponItem(std::string weaponAddress) {
  if (weaponAddress.empty() || weaponAddress == settings_.itemAddress) co_return;
  if (!Loader()) co_return;
  auto load = Loader()(weaponAddress, DestroyToken());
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
  // The replaced model is switched off but stays a child of the bomb.
  if (engine::SceneObject* old = bulletModel_.Get()) old->SetActive(false);
  bulletModel_ = engine::Ref(model);
}

engine::Task<void> RaidBattleBomb::Throw(std::shared_ptr<const IReaderUserData> ownerUserData,
                                         engine::Vector3 startPosition, engine::Vector3 throwVelocity,
                                         engine::Vector3 gravity, int32_t power, float size) {
  // A first throw may suspend here while the model loads; the start values are written only
  // afterwards.
  if (!isInitialized_) {
    auto init = Initialize();
    co_await init;
  }
  Show(true);
  if (engine::SceneObject* model = bulletModel_.Get()) model->SetActive(true);
  if (engine::SceneObject* warning = warningArea_.Get()) warning->SetActive(true);
  // A reused bomb still has the part states of its last use, so the explosion is switched off and
  // the model and warning on.
  if (engine::SceneObject* boom = explosion_.Get()) boom->SetActive(false);
  ownerUserData_ = std::move(ownerUserData);
  power_ = power;
  startPosition_ = startPosition;
  throwVelocity_ = throwVelocity;
  gravity_ = gravity;
  transform().SetPosition(startPosition);
  // The first tested segment must begin at the throw point. With the old value it would run from
  // where the pooled bomb last was and could hit things in between.
  prevPosition_ = startPosition;
  transform().SetLocalScale(engine::Vector3::One() * size);
  t_ = 0;
  flying_ = true;
  // Drops a subscription left from an earlier throw; two of them would advance t_ twice a frame.
  flight_.Dispose();
  flight_ = engine::Observables::EveryUpdate().Subscribe(
      [this](int64_t) { Step(static_cast<float>(engine::Time::deltaTime())); });
}

// Advances the flight by dt seconds and returns whether the bomb is still flying. The bomb moves
// first and is tested second, because both hit tests read the new transform position.
bool RaidBattleBomb::Step(float dt) {
  if (!flying_) return false;
  t_ += dt;
  if (t_ > settings_.lifetime) {
    // Lapsed: no explosion, no damage, no sound.
    flying_ = false;
    flight_.Dispose();
    // Fires on a lapse as well, so a subscriber may take it as the end of this bomb but not as
    // proof of a blast.
    onExplode_.OnNext(engine::Unit{});
    if (engine::SceneObject* model = bulletModel_.Get()) model->SetActive(false);
    ReturnToPool();
    return false;
  }
  const engine::Vector3 position = BombFlightPosition(startPosition_, throwVelocity_, gravity_, t_);
  transform().SetPosition(position);
  if (settings_.isLookForward) {
    // The velocity at time t_, the derivative of the flight formula. Thrown straight up with speed
    // 10 against gravity 10 it is zero at t_ = 1; there is no direction to face then, so the last
    // rotation stays.
    const engine::Vector3 along = throwVelocity_ + gravity_ * t_;
    if (along.magnitude() > 1e-5f) transform().SetRotation(engine::Quaternion::LookRotation(along));
  }
  if (CollidesOnSegment() || CheckOnlinePlayerHit()) {
    flying_ = false;
    flight_.Dispose();
    // Not awaited: flying_ and flight_ are cleared beforehand, so no further Step can start a
    // second explosion while this one waits.
    Explode().Forget();
    return false;
  }
  return true;
}

// Sweeps from the previous position to the current one, so a fast bomb cannot pass through a thin
// wall between two frames. It also moves prevPosition_ forward, so it must run exactly once per
// step.
bool RaidBattleBomb::CollidesOnSegment() {
  std::vector<std::string_view> names = {"Default", "Ignore Camera Collider", "OnlinePlayer", "Novim01", "Invisible"};
  const bool ownerIsLocal = OwnerIsLocalPlayer();
  // The thrower's own body must not stop the bomb at the start, so the Player layer counts only
  // for bombs of others. Meteors pass through the BossPlayer layer.
  if (!ownerIsLocal) names.push_back("Player");
  if (!settings_.isMeteor) names.push_back("BossPlayer");
  uint32_t mask = 0;
  for (std::string_view name : names) {
    const int layer = engine::Layers::NameToLayer(name);
    // Shifting by a negative number is undefined, so a negative layer is left out. Layer 8 adds
    // the bit 256.
    if (layer >= 0) mask |= 1u << layer;
  }
  const engine::Vector3 current = transform().position();
  const engine::Vector3 segment = current - prevPosition_;
  const float length = segment.magnitude();
  const engine::Vector3 from = prevPosition_;
  prevPosition_ = current;
  // A bomb that has not moved has no direction, and the division below would be by zero.
  if (length <= 1e-6f) return false;
  const engine::Ray ray(from, segment / length);
  int count = 0;
  // A positive hitSize sweeps a sphere and stores one hit; otherwise a thin ray collects several
  // into hits_.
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
    if (OnLayer(o, "Player") || OnLayer(o, "BossPlayer") || OnLayer(o, "Invisible")) return true;
    if (OnLayer(o, "OnlinePlayer")) {
      // Avatars named OnlinePlayer are left to CheckOnlinePlayerHit, which knows team and health;
      // anything else on that layer stops the bomb.
      if (o.name().find("OnlinePlayer") == std::string::npos) return true;
      continue;
    }
    // The bomb's own direct children, such as its model, must not set it off.
    if (o.transform().parent() == &transform()) continue;
    auto* renderer = o.GetComponent<engine::Renderer>();
    // On the remaining layers only a visible object stops the bomb; a collider without an enabled
    // renderer is flown through.
    if (renderer != nullptr && renderer->enabled()) return true;
  }
  return false;
}

// Measures from one unit above each avatar's position to the bomb. The owner, team mates and
// players with 0 HP are passed over; a player without user data can still be hit. This only
// triggers the explosion and deals no damage itself.
bool RaidBattleBomb::CheckOnlinePlayerHit() {
  const auto* users = onlineUsersManager_ != nullptr ? onlineUsersManager_ : ServiceLocator::TryGet<IOnlineUsersManager>();
  if (users == nullptr) return false;
  const engine::Vector3 position = transform().position();
  const std::optional<std::string> ownerTeam = ownerUserData_ ? ownerUserData_->TeamId() : std::nullopt;
  for (const IOnlinePlayer* player : users->OnlinePlayers()) {
    if (player == nullptr) continue;
    if (ownerUserData_ && player->UserId() == ownerUserData_->UID()) continue;
    const IReaderUserData* data = player->PlayerUserData();
    if (data != nullptr && ownerTeam && data->TeamId() == ownerTeam) continue;
    if (data != nullptr && data->HP() == 0) continue;
    if (engine::Vector3::Distance(player->AvatarPosition() + engine::Vector3::Up(), position) < settings_.hitDistance) {
      return true;
    }
  }
  return false;
}

// The settings choose whether onExplode_ fires at the burst or after the effect, but it fires once
// either way. Damage is judged before the wait, while the transform still marks the point of
// impact. ReturnToPool comes before the late signal, so a subscriber that throws again at once
// finds this bomb already returned.
engine::Task<void> RaidBattleBomb::Explode() {
  if (engine::SceneObject* boom = explosion_.Get()) boom->SetActive(true);
  if (!settings_.isWaitNextUntilExplosionComplete) onExplode_.OnNext(engine::Unit{});
  if (!settings_.isWaitBulletDisableUntilExplosionComplete) {
    if (engine::SceneObject* model = bulletModel_.Get()) model->SetActive(false);
  }
  if (engine::SceneObject* warning = warningArea_.Get()) warning->SetActive(false);
  CheckExplosionHit();
  PlaySound(settings_.isMeteor ? ExplosionSEIDList[static_cast<std::size_t>(engine::Random::Range(0, 4))] : kBurstSEID,
            1.f);
  auto wait = WaitForExplosion();
  co_await wait;
  if (engine::SceneObject* model = bulletModel_.Get()) model->SetActive(false);
  if (engine::SceneObject* boom = explosion_.Get()) boom->SetActive(false);
  ReturnToPool();
  if (settings_.isWaitNextUntilExplosionComplete) onExplode_.OnNext(engine::Unit{});
}

engine::Task<void> RaidBattleBomb::WaitForExplosion() {
  auto wait = engine::DelaySeconds(settings_.explosionSeconds, DestroyToken());
  co_await wait;
}

// Applies the full power_ to whatever lies within explosionRadius, with no fall-off by distance.
// The comparisons are strict: at a radius of 3, a target exactly 3 away is not hit.
void RaidBattleBomb::CheckExplosionHit() {
  const engine::Vector3 centre = transform().position();
  const float reach = settings_.explosionRadius;
  auto local = LocalUser();
  const std::optional<std::string> ownerTeam = ownerUserData_ ? ownerUserData_->TeamId() : std::nullopt;
  const bool ownerIsLocal = OwnerIsLocalPlayer();

  // The local player: judged here only, for every bomb of somebody else's team.
  bool exposed = settings_.isDamageSelf;
  // With both users known and an owner team of "red", a local player on "red" is spared and one on
  // "blue" is exposed. An owner without a team exposes everyone but himself.
  if (!ownerIsLocal && (!ownerTeam || !local || local->TeamId() != ownerTeam)) exposed = true;
  if (exposed && localCharacterActor_ != nullptr) {
    engine::SceneObject& body = localCharacterActor_->ActorObject();
    bool hit = false;
    bool weakPoint = false;
    if (local && local->IsBoss()) {
      // A boss has many colliders, and the loop does not stop at the first hit because a later one
      // may be the weak point.
      for (engine::Collider* c : body.GetComponentsInChildren<engine::Collider>()) {
        if (engine::Vector3::Distance(engine::Physics::ClosestPoint(centre, *c), centre) < reach) {
          hit = true;
          weakPoint = weakPoint || c->object().name().find("WeakPoint") != std::string::npos;
        }
      }
    } else {
      auto* capsule = body.GetComponentInChildren<engine::CapsuleCollider>();
      const engine::Vector3 nearest =
          capsule != nullptr ? engine::Physics::ClosestPoint(centre, *capsule) : body.transform().position();
      hit = engine::Vector3::Distance(nearest, centre) < reach;
    }
    auto repository = UserRepository::GetInstance();
    // A player still in the air from an earlier blast takes no further hit until ReleaseOnLanding
    // clears the flag.
    const bool blowing = repository && repository->IsBlowingAway();
    if (hit && !blowing && (!local || local->HP() > 0)) {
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
    std::vector<engine::Collider*> cubes(64);
    const int cubeMask = 1 << VoxelGeometry::Layer(VoxelGeometry::kNovim01);
    const int hits = engine::Physics::OverlapSphere(centre, reach, cubes, cubeMask, engine::QueryTriggers::Collide);
    std::unordered_set<NovimCraftCube*> blown;
    for (int i = 0; i < hits; ++i) {
      engine::Collider* c = cubes[static_cast<std::size_t>(i)];
      // Only the first hits entries are filled; the set keeps a cube with several colliders from
      // exploding twice.
      auto* cube = c ? c->object().GetComponent<NovimCraftCube>() : nullptr;
      if (cube && blown.insert(cube).second) cube->Explode();
    }
  }

  // Fortress facilities: each one once, however many of its colliders the blast reaches.
  std::vector<engine::Collider*> near(100);
  const uint32_t mask = engine::Layers::GetMask({"Default", "Ignore Camera Collider", "Animal"});
  const int count = engine::Physics::OverlapSphere(centre, reach, near, static_cast<int>(mask),
                                                   engine::QueryTriggers::Collide);
  std::unordered_set<Facility*> damaged;
  for (int i = 0; i < count; ++i) {
    engine::Collider* c = near[static_cast<std::size_t>(i)];
    if (c == nullptr) continue;
    auto* facility = c->object().GetComponentInParent<Facility>();
    if (facility == nullptr || !damaged.insert(facility).second) continue;
    if (!ownerTeam || facility->TeamId() != *ownerTeam) facility->Damage(power_);
  }
}

// Throws the player away from the bomb and upward with equal strength. With a power of 6 and the
// player 3 units along x, d becomes (1,0,0) and the velocity (6,6,0).
void RaidBattleBomb::BlowAwayLocalPlayer() {
  const float power = settings_.knockBackPower;
  if (power <= 0 || localCharacterActor_ == nullptr) return;
  engine::Vector3 d = localCharacterActor_->ActorObject().transform().position() - transform().position();
  d.y = 0;
  d = d.normalized();
  // ReleaseOnLanding waits 4 frames, one more than the 3 given here; if this number grows, that
  // wait has to grow too.
  localCharacterActor_->ForceNotGrounded(3);
  localCharacterActor_->SetVelocity(engine::Vector3(d.x * power, power, d.z * power));
  auto* input = ServiceLocator::TryGet<InputSettingsRepository>();
  // Blocks movement by a count, so it must be matched by exactly one SubMovableFilterCount, which
  // ReleaseOnLanding makes on the same pointer.
  if (input != nullptr) input->AddMovableFilterCount();
  auto repository = UserRepository::GetInstance();
  if (repository) repository->SetIsBlowingAway(true);
  ReleaseOnLanding(localCharacterActor_, input, repository).Forget();
}

// Undoes the movement block and the blowing-away flag once the player has landed. It goes on after
// the bomb is back in its pool, since only destruction cancels the wait.
engine::Task<void> RaidBattleBomb::ReleaseOnLanding(ICharacterActor* actor, InputSettingsRepository* input,
                                                    std::shared_ptr<UserRepository> repository) {
  auto release = [input, repository] {
    if (input != nullptr) input->SubMovableFilterCount();
    if (repository) repository->SetIsBlowingAway(false);
  };
  try {
    // Past the forced air time first, then until the player stands again.
    auto air = engine::DelayFrames(4, DestroyToken());
    co_await air;
    auto landed = engine::WaitUntil([actor] { return actor->IsGrounded(); }, DestroyToken());
    co_await landed;
  } catch (const engine::OperationCanceledException&) {
    // A bomb destroyed during the wait must still release, or the player would stay unable to
    // move.
    release();
    throw;
  }
  release();
}

// Also covers a return in mid-flight, when the subscription is still live.
void RaidBattleBomb::OnReturnToPool() {
  flying_ = false;
  flight_.Dispose();
  Show(false);
}

// --- time bomb ---

void RaidBattleTimeBomb::SetStartMsec(int64_t startMsec) {
  // Must be set before Throw, which copies the deadline. A start of 10000 and a lifetime of 3.5 s
  // give 13500.
  explodeMsec_ = startMsec + static_cast<int64_t>(static_cast<double>(settings_.lifetime) * 1000.0);
}

// Gravity and size are not used, because the rigid body carries the motion. Unlike the base class,
// this task ends only once the bomb is due.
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
  // A copy, so a later SetStartMsec cannot shift a wait already running.
  const int64_t explodeAt = explodeMsec_;
  auto due = engine::WaitUntil(
      [explodeAt] {
        auto* channel = ServiceLocator::TryGet<IRoomChannel>();
        // Without a room channel there is no clock to wait for, and the bomb goes off at once.
        return channel == nullptr || channel->ServerTimeMs() >= explodeAt;
      },
      DestroyToken());
  co_await due;
  Explode().Forget();
}

}  // namespace hv
