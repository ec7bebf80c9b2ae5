/*
 * Runs the raid's meteor and bomb attacks, for direct callers and for those replayed from remote
 * players. The handler finds the part for an attack type and lets it run unawaited; the part plays
 * its sound, waits out its delay and throws bombs. Positions come from a seed and a copied
 * attacker pose, so the same inputs give the same points again. A bomb's hit on the local player
 * travels back from bomb to part to handler. Collaborators have to reach the parts before they
 * create bombs, since a bomb takes them over when it is made.
 */
#include "Core/Games/Raid/Meteor/RaidBattleMeteorHandler.h"

#include "Core/Records/Constants/SEID.h"
#include "Core/World/Gimmick/Markers/MyRandom.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Players/Online/RemoteActionEvents.h"

#include "AV/ISoundEffectService.h"

#include "Core/Records/User/UserData.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

#include <cmath>
#include <numbers>

namespace hv {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;

}  // namespace

// Copies the values, so an attack that waits before throwing still aims from where the attacker
// stood when it began.
AttackerPose AttackerPose::Of(const engine::Transform& transform) {
  return {transform.position(), transform.rotation(), transform.localScale()};
}

// Scale comes first, then rotation, then position. With a scale of 2 a local x of 3 becomes 6, and
// the height doubles as well.
engine::Vector3 AttackerPose::TransformPoint(engine::Vector3 local) const {
  return position + rotation * engine::Vector3::Scale(local, scale);
}

// The order of the draws matters: x before z, two per meteor. Swapping them or adding a draw would
// move the points that a given seed stands for.
engine::Vector3 GenerateRandomVector3(MyRandom& random, float range) {
  const float x = random.Range(-range, range);
  const float z = random.Range(-range, range);
  return {x, RaidBattleMeteorHandlerPart::kMeteorHeight, z};
}

std::vector<engine::Vector3> MeteorStartPoints(int32_t seed, int32_t count, float range, const AttackerPose& pose) {
  MyRandom random(seed);
  std::vector<engine::Vector3> points;
  // A negative count becomes 0 here; cast directly to size_t it would be a huge reservation. The
  // loop then adds nothing.
  points.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i) points.push_back(pose.TransformPoint(GenerateRandomVector3(random, range)));
  return points;
}

// The horizontal range is the angle to either side, not the full width: three bombs with a range
// of 30 fly at -30, 0 and 30 degrees. A single bomb flies straight ahead, which also avoids
// dividing by count - 1 = 0.
std::vector<engine::Vector3> FanVelocities(int32_t count, float horizontalAngleRange, float verticalAngle,
                                           float strength, engine::Quaternion attackerRotation) {
  std::vector<engine::Vector3> out;
  for (int32_t i = 0; i < count; ++i) {
    const float yaw =
        count < 2 ? 0.f
                  : (2.f * static_cast<float>(i) / static_cast<float>(count - 1) - 1.f) * horizontalAngleRange;
    const float y = yaw * kDegToRad, e = verticalAngle * kDegToRad;
    // This has length 1, so `strength` alone sets the speed. At yaw and elevation 0 it is (0, 0,
    // 1), the attacker's forward; the attacker's scale plays no part.
    const engine::Vector3 local(std::sin(y) * std::cos(e), std::sin(e), std::cos(y) * std::cos(e));
    out.push_back(attackerRotation * local * strength);
  }
  return out;
}

/* PART */

void RaidBattleMeteorHandlerPart::PlaySound(int32_t seId) const {
  if (services_.sound) services_.sound->PlaySE(seId, 1.f);
}

// The bomb gets its users, services and scope before Initialize, which is started without being
// awaited. From then on its hits are passed on through this part.
void RaidBattleMeteorHandlerPart::OnInstantiate(RaidBattleBomb* obj) {
  obj->Constructor(users_, localActor_);
  obj->SetServices(services_);
  RaidBattleBombLifetimeScope::Adopt(*obj, object());
  obj->Initialize().Forget();
  obj->OnLocalPlayerHit().Subscribe([this](const BombHit& hit) { onLocalPlayerHit_.OnNext(hit); }).AddTo(this);
}

void RaidBattleMeteorHandlerPart::Launch(const std::shared_ptr<const IReaderUserData>& owner, engine::Vector3 start,
                                         engine::Vector3 velocity, int32_t power) {
  RaidBattleBomb* bomb = GetObject();
  // Without a bomb nothing is announced or thrown, so a launch event goes out only for a bomb that
  // is about to fly.
  if (bomb == nullptr) return;
  onLaunch_.OnNext(start);
  bomb->Throw(owner, start, velocity, kGravity, power, 1.f).Forget();
}

engine::Task<void> RaidBattleMeteorHandlerPart::Attack(std::shared_ptr<const IReaderUserData> ownerUserData,
                                                       AttackerPose pose, int32_t power, int32_t seed,
                                                       engine::CancellationToken ct) {
  PlaySound(SEID::SeBossAtkMeteor);
  // Either the caller's token or the end of this part stops the run. The source is a local of the
  // coroutine, so the link lasts through the waits below.
  auto linked = engine::CancellationTokenSource::CreateLinkedTokenSource(ct, DestroyToken());
  ct = linked.Token();
  if (settings_.meteorCount > 0) {
    // Worked out ahead only for the log, with a generator of its own; the loop below draws the
    // same points again from the same seed. The count check above is what makes front() and back()
    // valid.
    const auto points = MeteorStartPoints(seed, settings_.meteorCount, settings_.meteorRange, pose);
    engine::Debug::Log("raid meteors: attack {} of uid {} seed {}: first ({:.3f}, {:.3f}, {:.3f}), last ({:.3f}, "
                       "{:.3f}, {:.3f})",
                       static_cast<int32_t>(settings_.type), ownerUserData ? ownerUserData->UID() : 0u, seed,
                       points.front().x, points.front().y, points.front().z, points.back().x, points.back().y,
                       points.back().z);
  }
  // This run's own sequence: a second attack of this part never moves these meteors.
  MyRandom random(seed);
  auto start = engine::DelaySeconds(settings_.startDelay, ct);
  co_await start;
  for (int32_t i = 0; i < settings_.meteorCount; ++i) {
    // The point is drawn before Launch looks for a bomb, so a missing bomb drops one meteor and
    // leaves the places of later ones unchanged. Thrown bombs aren't given the token: cancelling
    // stops further launches.
    Launch(ownerUserData, pose.TransformPoint(GenerateRandomVector3(random, settings_.meteorRange)), kMeteorVelocity,
           power);
    // This wait also follows the last meteor, so the task ends one interval after the final
    // launch.
    auto next = engine::Delay(kMeteorIntervalMs, ct);
    co_await next;
  }
}

// Throws the whole fan at once after the delay, with no wait between bombs. Nothing here is
// random: settings and pose fix the directions, so the seed goes unused.
engine::Task<void> RaidBattleEnadoriBombHandler::Attack(std::shared_ptr<const IReaderUserData> ownerUserData,
                                                        AttackerPose pose, int32_t power, int32_t /*seed*/,
                                                        engine::CancellationToken ct) {
  PlaySound(SEID::SeBossVoice6);
  auto linked = engine::CancellationTokenSource::CreateLinkedTokenSource(ct, DestroyToken());
  ct = linked.Token();
  auto start = engine::DelaySeconds(settings_.startDelay, ct);
  co_await start;
  PlaySound(SEID::SeAttackLiquid);
  const engine::Vector3 from = pose.TransformPoint(fan_.offset);
  for (const engine::Vector3& velocity :
       FanVelocities(settings_.meteorCount, fan_.horizontalAngleRange, fan_.verticalAngle, fan_.strength, pose.rotation)) {
    Launch(ownerUserData, from, velocity, power);
  }
}

/* HANDLER */

void RaidBattleMeteorHandler::Construct(const IOnlineUsersManager* users, ICharacterActor* localActor,
                                        RaidBattleBomb::Services bombServices) {
  users_ = users;
  localActor_ = localActor;
  bombServices_ = std::move(bombServices);
  // Parts collected earlier get the new collaborators here, and CollectParts hands the stored ones
  // to parts found later, so the two may run in either order.
  for (const auto& part : parts_) {
    if (auto* p = part.Get()) p->SetBombCollaborators(users_, localActor_, bombServices_);
  }
}

void RaidBattleMeteorHandler::CollectParts() {
  parts_.clear();
  // Dropping the old subscriptions lets this run again; otherwise a part found twice would report
  // each hit twice.
  partSubscriptions_.Clear();
  for (RaidBattleMeteorHandlerPart* part : object().GetComponentsInChildren<RaidBattleMeteorHandlerPart>(true)) {
    parts_.emplace_back(part);
    part->SetBombCollaborators(users_, localActor_, bombServices_);
    part->OnLocalPlayerHit().Subscribe([this](const BombHit& hit) { onLocalPlayerHit_.OnNext(hit); })
        .AddTo(partSubscriptions_);
  }
}

void RaidBattleMeteorHandler::OnCreate() { CollectParts(); }

void RaidBattleMeteorHandler::OnStart() {
  // A handler nobody wired (a template shown alone) replays nothing.
  if (!remoteActions_) return;
  remoteActions_->OnMeteorAsObservable()
      .Subscribe([this](const RemoteMeteorEvent& e) {
        if (e.state == nullptr) return;
        // A null answer means the power is accepted; any text is the reason for refusal, and the
        // attack is dropped before a sound or bomb starts.
        if (const char* why = judge_->PowerRefusal(e.attackType, e.power)) {
          engine::Debug::LogWarning("raid: refused a meteor of uid {} (power {}): {}", e.state->UserData().UID(),
                                    e.power, why);
          return;
        }
        // The pose is taken as the event arrives, so the remote attacker's later steps don't shift
        // the meteors.
        Attack(e.attackType, e.state->SharedUserData(), AttackerPose::Of(e.state->Root()), e.power, e.randomSeed,
               e.token);
      })
      .AddTo(subscriptions_);
}

RaidBattleMeteorHandlerPart* RaidBattleMeteorHandler::GetPart(AttackType type) const {
  for (const auto& part : parts_) {
    // The first live part of the type wins, so a second part with the same type would not be used.
    if (RaidBattleMeteorHandlerPart* p = part.Get(); p != nullptr && p->Type() == type) return p;
  }
  return nullptr;
}

engine::Task<void> RaidBattleMeteorHandler::AttackImpl(AttackType type,
                                                       std::shared_ptr<const IReaderUserData> ownerUserData,
                                                       AttackerPose pose, int32_t power, int32_t seed,
                                                       engine::CancellationToken ct) {
  RaidBattleMeteorHandlerPart* part = GetPart(type);
  // An attack type without a part ends quietly, with no sound or log.
  if (part == nullptr) co_return;
  auto run = part->Attack(std::move(ownerUserData), pose, power, seed, ct);
  co_await run;
}

void RaidBattleMeteorHandler::Attack(AttackType type, std::shared_ptr<const IReaderUserData> ownerUserData,
                                     AttackerPose pose, int32_t power, int32_t seed, engine::CancellationToken ct) {
  AttackImpl(type, std::move(ownerUserData), pose, power, seed, std::move(ct)).Forget();
}

}  // namespace hv
