#include "Core/World/Area/PlayerSpawner.h"


#include "engine/Async/DelayOnTime.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"
#include "engine/Math/Ray.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <set>

namespace hv {

void PlayerSpawnPoint::Construct(IPlayerSpawner* playerSpawner) {
  playerSpawner_ = playerSpawner;
  auto* component = dynamic_cast<engine::Component*>(playerSpawner);
  spawnerIsComponent_ = component != nullptr;
  spawnerComponent_ = engine::Ref<engine::Component>(component);
  if (playerSpawner_) playerSpawner_->AddPlayerSpawnPoint(this);
}

IPlayerSpawner* PlayerSpawnPoint::Spawner() const {
  if (spawnerIsComponent_ && !spawnerComponent_) return nullptr;
  return playerSpawner_;
}

void PlayerSpawnPoint::SetSpawnPoint(std::string address, engine::Transform& newSpawnPoint) {
  spawnPointAddress_ = std::move(address);
  spawnPoint_ = engine::Ref<engine::Transform>(&newSpawnPoint);
  // A character placed here faces away from the node's forward. Yaw is applied last
  // (Z, X, then Y), so turning first keeps the node's tilt: only its y angle gains 180°.
  newSpawnPoint.SetLocalRotation(engine::Quaternion::Euler({0, 180, 0}) * newSpawnPoint.localRotation());
  if (spawnPointAddress_ == IPlayerSpawner::CheckPointKeyword && Spawner()) Spawner()->RemovePlayerSpawnPoint(this);
}

void PlayerSpawnPoint::OnDestroy() {
  if (Spawner()) Spawner()->RemovePlayerSpawnPoint(this);
  playerSpawner_ = nullptr;
}

void PlayerSpawner::Constructor(ICharacterActor* actor, IPlayerCameraRig* cameraRig,
                                engine::Transform* playerPivotTransform) {
  SetCharacterActor(actor);
  cameraRig_ = cameraRig;
  playerPivotTransform_ = engine::Ref<engine::Transform>(playerPivotTransform);
}

namespace {

engine::Task<void> ResetWarpCount(UserRepositorySlot* users) {
  if (auto user = users->current) user->SetWarpCount(0);
  co_return;
}

}  // namespace

void PlayerSpawner::Construct(UserRepositorySlot* users, InputSettingsRepository* input,
                              IAreaScenePreProcesses* scenes) {
  users_ = users;
  input_ = input;
  // The slot is the locator's and outlives the pre-process.
  if (scenes) scenes->AddPreProcess([users] { return ResetWarpCount(users); });
}

int PlayerSpawner::WarpCount() const {
  auto user = users_->current;
  return user ? user->WarpCount() : 0;
}

void PlayerSpawner::ResetPivot() {
  if (playerPivotTransform_) playerPivotTransform_->SetLocalRotation(engine::Quaternion::Identity());
}

engine::Task<void> PlayerSpawner::RecenterCamera() {
  IPlayerCameraRig* rig = cameraRig_;
  if (!rig) co_return;
  const float waitTime = rig->RecenteringWaitTime();
  const float recenteringTime = rig->RecenteringTime();
  const engine::Vector3 damping = rig->OrbitDamping(1);
  rig->SetHeadingRecentering(true);
  rig->SetRecenteringWaitTime(0);
  rig->SetRecenteringTime(0);
  for (int orbit = 0; orbit < IPlayerCameraRig::OrbitCount; ++orbit) rig->SetOrbitDamping(orbit, {});
  auto restore = [&] {
    rig->SetHeadingRecentering(false);
    rig->SetRecenteringWaitTime(waitTime);
    rig->SetRecenteringTime(recenteringTime);
    for (int orbit = 0; orbit < IPlayerCameraRig::OrbitCount; ++orbit) rig->SetOrbitDamping(orbit, damping);
  };
  try {
    // On time: the build waits on it before the player sees the world.
    auto wait = engine::DelaySecondsOnTime(RecenteringSeconds, DestroyToken());
    co_await wait;
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void PlayerSpawner::SetCharacterActor(ICharacterActor* actor) {
  auto* component = dynamic_cast<engine::Component*>(actor);
  if (actor && !component) throw engine::ArgumentException("The character actor must be a component");
  actor_ = actor;
  actorComponent_ = engine::Ref<engine::Component>(component);
}

void PlayerSpawner::AddPlayerSpawnPoint(PlayerSpawnPoint* point) {
  if (point) cachePlayerSpawnPoints_.emplace_back(point);
}

void PlayerSpawner::RemovePlayerSpawnPoint(PlayerSpawnPoint* point) {
  auto it = std::find_if(cachePlayerSpawnPoints_.begin(), cachePlayerSpawnPoints_.end(),
                         [&](const engine::Ref<PlayerSpawnPoint>& r) { return r == point; });
  if (it != cachePlayerSpawnPoints_.end()) cachePlayerSpawnPoints_.erase(it);
}

PlayerSpawnPoint* PlayerSpawner::SearchSpawnPoint(std::string_view target) const {
  if (target == CheckPointKeyword && lastCheckPoint_) return lastCheckPoint_.Get();
  PlayerSpawnPoint* candidate = nullptr;
  for (const auto& ref : cachePlayerSpawnPoints_) {
    PlayerSpawnPoint* point = ref.Get();
    if (!point) continue;
    if (point->SpawnPointAddress() == DefaultSpawnPointAddress) candidate = point;
    if (point->SpawnPointAddress() == target) return point;
  }
  return candidate;
}

namespace {

bool IsPartOf(const engine::Collider& collider, const engine::SceneObject* object) {
  if (object == nullptr) return false;
  for (const engine::Transform* t = &collider.object().transform(); t != nullptr; t = t->parent()) {
    if (&t->object() == object) return true;
  }
  return false;
}

// The nearest solid hit along the ray that is not `ignore` or part of it.
std::optional<engine::RayHit> FirstHit(const engine::Ray& ray, float distance, const engine::SceneObject* ignore) {
  std::array<engine::RayHit, 8> hits;
  const int count = engine::Physics::CastRayAll(ray, distance, hits, ~0, engine::QueryTriggers::Ignore);
  std::optional<engine::RayHit> nearest;
  for (int i = 0; i < std::min<int>(count, static_cast<int>(hits.size())); ++i) {
    const engine::RayHit& hit = hits[static_cast<std::size_t>(i)];
    if (hit.collider == nullptr || IsPartOf(*hit.collider, ignore)) continue;
    if (!nearest || hit.distance < nearest->distance) nearest = hit;
  }
  return nearest;
}

// What a player standing at `feet` would touch: the triggers around its body, and the
// solids beside it above a step's height (below that is its ground). Spheres, so that
// a place on the ring's diagonal sees as far as one on its axes, wider than the body:
// contacts are reported a little before the surfaces meet.
std::set<const engine::Collider*> TouchedAt(engine::Vector3 feet, float step, const engine::SceneObject* ignore) {
  constexpr float kRadius = 0.5f;
  constexpr float kHeight = 2.f;
  std::set<const engine::Collider*> touched;
  std::array<engine::Collider*, 16> found{};
  auto collect = [&](float from, bool triggers) {
    for (float y = from + kRadius; y < kHeight; y += kRadius) {
      const int count = engine::Physics::OverlapSphere(feet + engine::Vector3(0, y, 0), kRadius, found, ~0,
                                                       engine::QueryTriggers::Collide);
      for (int i = 0; i < std::min<int>(count, static_cast<int>(found.size())); ++i) {
        const engine::Collider* c = found[static_cast<std::size_t>(i)];
        if (c != nullptr && c->isTrigger() == triggers && !IsPartOf(*c, ignore)) touched.insert(c);
      }
    }
  };
  collect(0.f, true);
  collect(step, false);
  return touched;
}

// Whether something listens to contacts with the collider (a pad that launches, a
// kiosk that opens a page): on its object or up its parents, where its body is.
bool HearsContacts(const engine::Collider& collider) {
  for (const engine::Transform* t = &collider.object().transform(); t != nullptr; t = t->parent()) {
    for (const auto& c : t->object().components()) {
      if (dynamic_cast<const engine::TriggerReceiver*>(c.get()) || dynamic_cast<const engine::CollisionReceiver*>(c.get())) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

engine::Vector3 PlayerSpawner::SpreadPosition(engine::Vector3 spawn, std::uint32_t userId, const engine::SceneObject* ignore) {
  if (userId == 0) return spawn;
  constexpr int kPlaces = 8;
  constexpr float kUp = 1.f;      // rays start at chest height
  constexpr float kReach = 2.5f;  // how far below a place its ground may be looked for
  constexpr float kStep = 0.4f;   // a place's ground within a step of the point's
  // The area was just built and the character just moved: query the poses as they are.
  engine::Physics::SyncTransforms();
  const auto groundUnderSpawn =
      FirstHit(engine::Ray(spawn + engine::Vector3(0, kUp, 0), engine::Vector3::Down()), kReach, ignore);
  if (!groundUnderSpawn) return spawn;  // a point in the air: nothing to compare with
  const std::set<const engine::Collider*> touchedAtSpawn = TouchedAt(spawn, kStep, ignore);
  const std::uint32_t first = userId % kPlaces;
  for (int k = 0; k < kPlaces; ++k) {
    const float angle = 2.f * std::numbers::pi_v<float> *
                        static_cast<float>((first + static_cast<std::uint32_t>(k)) % kPlaces) / static_cast<float>(kPlaces);
    const engine::Vector3 offset(std::cos(angle) * SpreadRadius, 0, std::sin(angle) * SpreadRadius);
    const engine::Vector3 chest = spawn + engine::Vector3(0, kUp, 0);
    if (FirstHit(engine::Ray(chest, offset), SpreadRadius + 0.3f, ignore)) continue;  // a wall in between
    const auto ground = FirstHit(engine::Ray(chest + offset, engine::Vector3::Down()), kReach, ignore);
    if (!ground || std::abs(ground->point.y - groundUnderSpawn->point.y) > kStep) continue;
    if (ground->collider != groundUnderSpawn->collider && HearsContacts(*ground->collider)) continue;
    const engine::Vector3 place{spawn.x + offset.x, spawn.y + (ground->point.y - groundUnderSpawn->point.y),
                                spawn.z + offset.z};
    // A place touching what the point does not (a kiosk that opens its page, a gate, a
    // zone) would set it off on arrival.
    const std::set<const engine::Collider*> touched = TouchedAt(place, kStep, ignore);
    if (!std::includes(touchedAtSpawn.begin(), touchedAtSpawn.end(), touched.begin(), touched.end())) continue;
    return place;
  }
  return spawn;
}

engine::Task<void> PlayerSpawner::Respawn(std::string target) {
  if (isRespawning_) co_return;
  // Only the entry into the area (no warp counted since the area change) spreads: a
  // fall, a gate, a checkpoint or a game's slot names the very point.
  const bool spread = WarpCount() == 0;
  isRespawning_ = true;
  try {
    PlayerSpawnPoint* point = SearchSpawnPoint(target);
    engine::Transform* at = point ? point->SpawnPoint() : nullptr;
    if (at && Actor()) {
      auto user = users_ ? users_->current : nullptr;
      // The account's id, not the room uid: that one is drawn again at each launch.
      const std::uint32_t userId =
          spread && user && user->UserData() ? static_cast<std::uint32_t>(user->UserData()->UserID()) : 0;
      Actor()->Teleport(SpreadPosition(at->position(), userId, &Actor()->ActorObject()), at->rotation());
      ResetPivot();
      auto recenter = RecenterCamera();
      co_await recenter;
      if (auto user = users_->current) user->SetWarpCount(user->WarpCount() + 1);
      input_->ForceSetMovable();
    }
  } catch (...) {
    isRespawning_ = false;
    throw;
  }
  isRespawning_ = false;
}

engine::Task<void> PlayerSpawner::Teleport(engine::Vector3 position, engine::Quaternion rotation) {
  if (isRespawning_) co_return;
  isRespawning_ = true;
  try {
    if (Actor()) {
      Actor()->Teleport(position, rotation);
      auto arrived = engine::WaitUntil(
          [this, position] {
            if (!Actor()) return true;
            const engine::Vector3 p = Actor()->ActorObject().transform().position();
            return std::fabs(p.x - position.x) < ArrivalTolerance && std::fabs(p.z - position.z) < ArrivalTolerance;
          },
          DestroyToken());
      co_await arrived;
    }
    ResetPivot();
  } catch (...) {
    isRespawning_ = false;
    throw;
  }
  isRespawning_ = false;
}

}  // namespace hv
