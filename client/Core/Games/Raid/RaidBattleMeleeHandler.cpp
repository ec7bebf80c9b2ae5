/*
 * Turns an attack into a timed series of hit volumes and settles what each one strikes. Attack
 * looks up the attack data and starts RunAttack, a coroutine that waits out each hit's delay,
 * shows its effect and hands it to CheckHit, which sends it on to the target checks. A blow on the
 * local player is published through onLocalPlayerHit_ and then starts a blow-away, which OnUpdate
 * animates and EndBlowAway undoes. That state, blowingAway_, goes together with a movement filter
 * count and a flag in the user repository, so the three have to be set and released together. Both
 * Construct overloads and the attack data must be in place before attacks can land.
 */
#include "Core/Games/Raid/RaidBattleMeleeHandler.h"

#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Online/OnlinePlayer.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Players/Online/RemoteActionEvents.h"
#include "Core/QuarryKnights/Fortress/Facility.h"

#include "AV/AudioService.h"
#include "Base/ServiceLocator.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "engine/Scene/Layers.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hv {

namespace {

// Facilities, props and animals: what a swing can break besides players and minions.
int FacilityMask() { return static_cast<int>(engine::Layers::GetMask({"Default", "Ignore Camera Collider", "Animal"})); }

// A missing or empty owner team matches nobody, so an attacker without a team can strike everyone,
// including others without one.
bool SameTeam(const std::optional<std::string>& owner, const std::optional<std::string>& other) {
  return owner && !owner->empty() && other && *other == *owner;
}

// Every enabled collider of the object and its children.
std::vector<engine::Collider*> CollidersOf(engine::SceneObject& object) {
  std::vector<engine::Collider*> colliders;
  for (engine::Collider* c : object.GetComponentsInChildren<engine::Collider>(false)) {
    if (c->enabled()) colliders.push_back(c);
  }
  return colliders;
}

// Holds the effect through a Ref because it may be gone before the time is up, for instance along
// with the pivot it was parented to. The timeout and the cancellation both fall through to the
// same Destroy.
engine::Task<void> DestroyAfter(engine::Ref<engine::SceneObject> effect, int milliseconds,
                                engine::CancellationToken ct) {
  try {
    auto wait = engine::Delay(milliseconds, ct);
    co_await wait;
  } catch (const engine::OperationCanceledException&) {
    // The handler went: its effects go with it.
  }
  if (auto* o = effect.Get()) engine::Destroy(o);
}

}  // namespace

// Only the actor is held through a Ref and may vanish at any time. The users manager and the
// avatar are kept as plain pointers, so they must outlive this handler.
void RaidBattleMeleeHandler::Construct(IOnlineUsersManager* onlineUsersManager,
                                       engine::CharacterActor* localCharacterActor,
                                       ILocalPlayerAvatar* localPlayerCustomize) {
  onlineUsersManager_ = onlineUsersManager;
  localCharacterActor_ = engine::Ref<engine::CharacterActor>(localCharacterActor);
  localPlayerCustomize_ = localPlayerCustomize;
}

// Returns a shared pointer so that a caller keeps the same repository through its whole check,
// even if the slot's current user is replaced meanwhile. Null when there is no slot or no user.
std::shared_ptr<UserRepository> RaidBattleMeleeHandler::User() const {
  return users_ ? users_->current : nullptr;
}

void RaidBattleMeleeHandler::OnStart() {
  // A handler nobody wired (a template's lists shown alone) replays nothing.
  auto* events = remoteActions_;
  if (!events) return;
  disposables_.Add(events->OnKnockAsObservable().Subscribe([this](const RemoteKnockEvent& e) {
    // Bombs and meteors arrive on the same event stream but are not melee attacks, so they stop
    // here, as does an event without a player state.
    if (!e.state || AttackTypeExtension::IsMeteor(e.attackType) || AttackTypeExtension::IsBomb(e.attackType)) return;
    // PowerRefusal gives the reason as text, or null when the power is acceptable. A refused
    // attack is dropped whole: no effect, no sound and no damage.
    if (const char* why = judge_->PowerRefusal(e.attackType, e.power)) {
      engine::Debug::LogWarning("raid: refused a melee attack of uid {} (power {}): {}", e.state->UserData().UID(),
                                e.power, why);
      return;
    }
    Attack(e.state->SharedUserData(), &e.state->Pivot(), e.attackType, e.weaponAttribute, e.continuousAttackPhase,
           e.power, e.token);
  }));
}

// Unsubscribes first so no new remote attack can start, then closes a blow-away still in progress;
// otherwise the movement filter and the repository flag would stay set with nobody left to clear
// them. Attacks already running stop through DestroyToken.
void RaidBattleMeleeHandler::OnDestroy() {
  disposables_.Dispose();
  if (blowingAway_) EndBlowAway();
}

// Prefers the avatar's own pivot and falls back to the actor's transform while the avatar has
// none. Callers ask again each time rather than keep the pointer, since the answer can change
// between frames.
engine::Transform* RaidBattleMeleeHandler::LocalPivot() const {
  if (localPlayerCustomize_) {
    if (auto* pivot = localPlayerCustomize_->PlayerPivotTransform()) return pivot;
  }
  auto* actor = localCharacterActor_.Get();
  return actor ? &actor->transform() : nullptr;
}

// The result points into master_ and is null for an unknown combination. It must not be kept
// across a wait, because SetAttackInfoMasterData can replace the table; Attack passes a copy on.
const AttackInfo* RaidBattleMeleeHandler::GetAttackInfo(AttackType type, WeaponAttribute attribute) const {
  return master_ ? master_->GetAttackInfo(type, attribute) : nullptr;
}

void RaidBattleMeleeHandler::Attack(std::shared_ptr<const IReaderUserData> ownerUserData, engine::Transform* player,
                                    AttackType attackType, WeaponAttribute weaponAttribute, int32_t phase,
                                    int32_t power, engine::CancellationToken cancellation) {
  if (!player || !ownerUserData) return;
  const AttackInfo* info = GetAttackInfo(attackType, weaponAttribute);
  // RunAttack takes the phase modulo the number of phases, so an empty list has to be turned away
  // here.
  if (!info || info->continuousAttackPhases.empty()) return;
  RunAttack(std::move(ownerUserData), engine::Ref<engine::Transform>(player), *info, phase, power,
            std::move(cancellation))
      .Forget();
}

// Everything is taken by value or through a Ref, because the coroutine outlives the call that
// started it and the caller's arguments may be gone after the first wait.
engine::Task<void> RaidBattleMeleeHandler::RunAttack(std::shared_ptr<const IReaderUserData> owner,
                                                     engine::Ref<engine::Transform> player, AttackInfo attackInfo,
                                                     int32_t phase, int32_t power, engine::CancellationToken ct) {
  // Whichever comes first ends the attack: the caller's token or the destruction of this handler.
  auto linked = engine::CancellationTokenSource::CreateLinkedTokenSource(ct, DestroyToken());
  const auto phases = static_cast<int32_t>(attackInfo.continuousAttackPhases.size());
  // Folds any phase into the list, negative ones too: with 3 phases, 4 becomes 1 and -1 becomes 2.
  // The caller can therefore count a combo upwards without knowing its length.
  const ContinuousAttackPhaseInfo& steps = attackInfo.continuousAttackPhases[((phase % phases) + phases) % phases];
  for (const HitInfo& hit : steps.hits) {
    try {
      // The delay is in seconds and runs from the previous hit, not from the start of the attack:
      // delays of 0.5 and 0.25 land at 0.5 s and 0.75 s.
      auto wait = engine::Delay(static_cast<int>(hit.delay * 1000.f), linked.Token());
      co_await wait;
    } catch (const engine::OperationCanceledException&) {
      co_return;
    }
    // Fetched again after every wait, as the attacker may have left in the meantime. The hit is
    // judged where the attacker stands now, not where the swing began.
    engine::Transform* pivot = player.Get();
    if (!pivot) co_return;
    ShowEffect(hit.effectTemplate, *pivot, GetHitCenterPosition(*pivot, hit), true);
    CheckHit(owner, *pivot, hit, power, attackInfo);
    // A negative id marks a hit without a sound.
    if (hit.GetSEID() >= 0) {
      if (auto* audio = audio_) {
        audio->PlayLocalSE(hit.GetSEID(), pivot, 1.f, hit.GetSEPitch());
      }
    }
  }
}

/* GEOMETRY */

engine::Vector3 RaidBattleMeleeHandler::GetHitCenterPosition(const engine::Transform& player, const HitInfo& hitInfo) {
  // The offset is in the attacker's local space, so it turns with the attacker and grows with its
  // scale.
  return player.TransformPoint(hitInfo.offset);
}

// The ranges are a radius or half extents, scaled by the attacker. A box range of (1, 2, 3) at
// scale 2 reaches 2 to either side, 4 up or down and 6 forward or back, measured along the
// attacker's own axes. The comparison is strict, so a point exactly on the edge is a miss.
bool RaidBattleMeleeHandler::IsHit(engine::Vector3 point, const engine::Transform& attacker, const HitInfo& hitInfo) {
  const engine::Vector3 d = point - GetHitCenterPosition(attacker, hitInfo);
  const engine::Vector3 s = attacker.localScale();
  switch (hitInfo.shape) {
    case HitInfo::Shape::Sphere: return d.magnitude() < hitInfo.range.x * s.x;
    case HitInfo::Shape::Box:
      return std::fabs(engine::Vector3::Dot(d, attacker.right())) < hitInfo.range.x * s.x &&
             std::fabs(engine::Vector3::Dot(d, attacker.up())) < hitInfo.range.y * s.y &&
             std::fabs(engine::Vector3::Dot(d, attacker.forward())) < hitInfo.range.z * s.z;
    default: return false;
  }
}

// Ignores the height difference, then adds an upward part as strong as the horizontal one. From
// (0, 0, 0) to (3, 5, 4) with power 10 the flat direction is (0.6, 0, 0.8) and the result (6, 10,
// 8). When the two stand on the same spot there is no direction to normalize, and the receiver
// goes straight up.
engine::Vector3 RaidBattleMeleeHandler::GetBounceDirection(engine::Vector3 attacker, engine::Vector3 receiver,
                                                           const HitInfo& hitInfo) {
  engine::Vector3 flat(receiver.x - attacker.x, 0, receiver.z - attacker.z);
  flat = flat.magnitude() <= 0.00001f ? engine::Vector3::Zero() : flat.normalized();
  return {flat.x * hitInfo.knockBackPower, hitInfo.knockBackPower, flat.z * hitInfo.knockBackPower};
}

/* HITS */

void RaidBattleMeleeHandler::CheckHit(const std::shared_ptr<const IReaderUserData>& owner,
                                      const engine::Transform& attacker, const HitInfo& hitInfo, int32_t power,
                                      const AttackInfo& attackInfo) {
  if (!owner) return;
  auto repository = User();
  const bool ownerIsLocal = repository && owner->UID() == repository->UserData()->UID();
  // Without a current user the owner counts as remote, and CheckLocalPlayer then leaves early for
  // the same reason. Minions and facilities are tested for both kinds of owner.
  if (ownerIsLocal) {
    if (attackInfo.isPlayHitEffect) CheckOnlinePlayers(*owner, attacker, hitInfo);
  } else {
    CheckLocalPlayer(owner, attacker, hitInfo, power);
  }
  CheckMinions(owner, attacker, hitInfo, power);
  CheckFacilities(*owner, attacker, hitInfo, power);
}

void RaidBattleMeleeHandler::CheckOnlinePlayers(const IReaderUserData& owner, const engine::Transform& attacker,
                                                const HitInfo& hitInfo) {
  if (!onlineUsersManager_) return;
  const engine::Vector3 center = GetHitCenterPosition(attacker, hitInfo);
  for (IOnlinePlayer* p : onlineUsersManager_->OnlinePlayers()) {
    auto* player = dynamic_cast<OnlinePlayer*>(p);
    OnlinePlayerState* state = player ? player->State() : nullptr;
    if (!state) continue;
    const IReaderUserData& user = state->UserData();
    // Skips the attacker, teammates and players already at zero HP.
    if (user.UID() == owner.UID() || SameTeam(owner.TeamId(), user.TeamId()) || user.HP() == 0) continue;
    bool hit = false;
    // A boss is tested collider by collider, at the point of each nearest to the hit centre, since
    // a blow can reach its body far from its root. Other players are tested by their root position
    // alone.
    if (user.IsBoss()) {
      for (engine::Collider* c : CollidersOf(state->object())) {
        if (IsHit(engine::Physics::ClosestPoint(center, *c), attacker, hitInfo)) {
          hit = true;
          break;
        }
      }
    } else {
      hit = IsHit(state->Root().position(), attacker, hitInfo);
    }
    if (!hit) continue;
    // Shown at the centre of the hit volume and left there; each player struck adds an effect and
    // a sound of its own.
    ShowEffect(hitEffectTemplate_.Get(), attacker, center, false);
    if (auto* audio = audio_) audio->PlaySE(kHitSoundId, 1.f);
  }
}

void RaidBattleMeleeHandler::CheckLocalPlayer(const std::shared_ptr<const IReaderUserData>& owner,
                                              const engine::Transform& attacker, const HitInfo& hitInfo,
                                              int32_t power) {
  auto repository = User();
  auto* actor = localCharacterActor_.Get();
  if (!repository || !actor) return;
  const auto& local = *repository->UserData();
  if (SameTeam(owner->TeamId(), local.TeamId())) return;
  const engine::Vector3 center = GetHitCenterPosition(attacker, hitInfo);
  bool hit = false;
  bool weakPoint = false;
  if (local.IsBoss()) {
    for (engine::Collider* c : CollidersOf(actor->object())) {
      if (!IsHit(engine::Physics::ClosestPoint(center, *c), attacker, hitInfo)) continue;
      hit = true;
      // An ordinary hit does not end the loop, only a weak point does. The outcome therefore does
      // not depend on the order in which the colliders come.
      if (c->object().name().find("WeakPoint") != std::string::npos) {
        weakPoint = true;
        break;
      }
    }
  } else {
    // The capsule's nearest point lets a blow count when it only grazes the body; without a
    // capsule the actor's position stands in.
    auto* capsule = actor->object().GetComponent<engine::CapsuleCollider>();
    const engine::Vector3 point = capsule ? engine::Physics::ClosestPoint(center, *capsule) : actor->position();
    hit = IsHit(point, attacker, hitInfo);
  }
  // A blow-away also shields the player: until it ends no further hit counts, so a quick combo
  // cannot strike on every step.
  if (!hit || repository->IsBlowingAway() || blowingAway_ || local.HP() <= 0) return;
  // Published before the launch and regardless of it: BlowAway may still decline for want of
  // knock-back or because of hyper armor, but the hit has been reported by then.
  onLocalPlayerHit_.OnNext({power, weakPoint, owner});
  BlowAway(attacker, hitInfo);
}

void RaidBattleMeleeHandler::CheckMinions(const std::shared_ptr<const IReaderUserData>& owner,
                                          const engine::Transform& attacker, const HitInfo& hitInfo, int32_t power) {
  if (!minions_) return;
  const engine::Vector3 center = GetHitCenterPosition(attacker, hitInfo);
  // The source is asked anew for every hit, so minions that appear or vanish during a combo are
  // seen. The shared pointers keep each one alive through ReceiveDamage.
  for (const std::shared_ptr<IRaidBattleMeleeTarget>& minion : minions_()) {
    if (!minion || minion->IsDead()) continue;
    if (owner->TeamId() && SameTeam(owner->TeamId(), minion->TeamId())) continue;
    if (!IsHit(minion->ClosestDamagePoint(center), attacker, hitInfo)) continue;
    minion->ReceiveDamage(power, attacker.position(), hitInfo.knockBackPower, owner);
  }
}

void RaidBattleMeleeHandler::CheckFacilities(const IReaderUserData& owner, const engine::Transform& attacker,
                                             const HitInfo& hitInfo, int32_t power) {
  const engine::Vector3 center = GetHitCenterPosition(attacker, hitInfo);
  const float sx = attacker.localScale().x;
  // One hit considers at most kFacilityQuerySize colliders, and those without a Facility take up
  // places as well.
  std::array<engine::Collider*, kFacilityQuerySize> found{};
  int n = 0;
  if (hitInfo.shape == HitInfo::Shape::Sphere) {
    n = engine::Physics::OverlapSphere(center, hitInfo.range.x * sx, found, FacilityMask(),
                                       engine::QueryTriggers::Collide);
  } else if (hitInfo.shape == HitInfo::Shape::Box) {
    n = engine::Physics::OverlapBox(center, hitInfo.range * sx, attacker.rotation(), found, FacilityMask(),
                                    engine::QueryTriggers::Collide);
  } else {
    // Any other shape strikes nothing, in agreement with IsHit.
    return;
  }
  // Each collider the query returns is a blow: a facility with several colliders in
  // reach takes the damage once for each of them, as every client judges it alike.
  for (int i = 0; i < n; ++i) {
    // The collider may sit on a child object, so the Facility is searched for upwards.
    auto* facility = found[i] ? found[i]->object().GetComponentInParent<Facility>() : nullptr;
    if (!facility) continue;
    if (owner.TeamId() && SameTeam(owner.TeamId(), std::optional<std::string>(facility->TeamId()))) continue;
    facility->Damage(power);
  }
}

// With follow the effect is parented to the pivot and moves with the attacker; without it, it
// stays at the given point. It lives for one second at most, and a null template simply shows
// nothing.
void RaidBattleMeleeHandler::ShowEffect(const engine::SceneObject* effectTemplate, const engine::Transform& pivot,
                                        engine::Vector3 at, bool follow) {
  if (!effectTemplate) return;
  engine::SceneObject* effect = engine::Instantiate(effectTemplate, follow ? &pivot.object() : nullptr, at,
                                                    pivot.rotation());
  if (!effect) return;
  effect->transform().SetLocalScale(pivot.localScale());
  DestroyAfter(engine::Ref<engine::SceneObject>(effect), 1000, DestroyToken()).Forget();
}

/* BLOW-AWAY */

void RaidBattleMeleeHandler::BlowAway(const engine::Transform& attacker, const HitInfo& hitInfo) {
  auto repository = User();
  auto* actor = localCharacterActor_.Get();
  engine::Transform* pivot = LocalPivot();
  // Every condition is tested before anything is changed, so a declined launch leaves no filter
  // count or flag behind.
  if (hitInfo.knockBackPower <= 0 || !repository || repository->IsHyperArmor() || !actor || !pivot) return;
  actor->ForceNotGrounded(kBlowAwayIgnoreGroundSteps);
  actor->SetVelocity(GetBounceDirection(attacker.position(), actor->position(), hitInfo));
  // The filter is counted, so each add needs exactly one subtraction, made in EndBlowAway.
  // BlowAway must not be called again before that; CheckLocalPlayer sees to it by refusing hits
  // while blowingAway_ is set.
  input_->AddMovableFilterCount();
  repository->SetIsBlowingAway(true);
  BlowAwayState state;
  // The local rotation is what EndBlowAway restores; the world rotation is the fixed base that
  // OnUpdate spins from.
  state.localRotation = pivot->localRotation();
  state.worldRotation = pivot->rotation();
  // A horizontal axis at right angles to the push, so that the body tips away from the attacker: a
  // push along +z gives the +x axis. It is zero when the attacker is straight above or below, and
  // OnUpdate then uses the right axis.
  state.tiltAxis = engine::Vector3::Cross(actor->position() - attacker.position(), engine::Vector3::Down());
  blowingAway_ = state;
}

void RaidBattleMeleeHandler::OnUpdate() {
  if (!blowingAway_) return;
  auto* actor = localCharacterActor_.Get();
  engine::Transform* pivot = LocalPivot();
  if (!actor || !pivot) {
    // With nothing left to animate or to land, ending here gives the player the controls back.
    EndBlowAway();
    return;
  }
  // The ground is ignored for a few steps after the lift: landing counts after that.
  if (++blowingAway_->framesInAir > kBlowAwayIgnoreGroundSteps && actor->isGrounded()) {
    // Reached on the fourth update at the earliest, as the counter has to exceed 3.
    EndBlowAway();
    return;
  }
  BlowAwayState& s = *blowingAway_;
  s.t = std::fmod(s.t + static_cast<float>(engine::Time::deltaTime()), kBlowAwayCycle);
  const engine::Vector3 axis = s.tiltAxis.magnitude() > 0.00001f ? s.tiltAxis.normalized() : engine::Vector3::Right();
  // Tilts by 100 degrees a second and stops at upside down, reached after 1.8 s.
  const engine::Quaternion tilt = engine::Quaternion::AngleAxis(std::min(100.f * s.t, 180.f), axis);
  // Ten turns a second. A full cycle of 10 s is 100 whole turns, so the spin shows no jump when
  // the time wraps.
  const engine::Quaternion spin = engine::Quaternion::AngleAxis(3600.f * s.t, engine::Vector3::Up());
  // Built from the rotation stored at launch, not from the current one, so frames do not add up
  // errors. The spin is applied first and the tilt then leans the spinning body.
  pivot->SetRotation(tilt * spin * s.worldRotation);
}

// Does nothing when no blow-away is active, so the filter count cannot be lowered twice.
void RaidBattleMeleeHandler::EndBlowAway() {
  if (!blowingAway_) return;
  // Has to come before the reset, which discards the stored rotation.
  if (engine::Transform* pivot = LocalPivot()) pivot->SetLocalRotation(blowingAway_->localRotation);
  blowingAway_.reset();
  // Looked up, not kept: at quit the app's services may have gone before this handler.
  if (auto* input = ServiceLocator::TryGet<InputSettingsRepository>()) input->SubMovableFilterCount();
  if (auto* users = ServiceLocator::TryGet<UserRepositorySlot>(); users && users->current) {
    users->current->SetIsBlowingAway(false);
  }
}

}  // namespace hv
