/*
 * Turns one throw request into bombs in flight: the handler picks the part whose attack type
 * matches, and that part takes bombs from its pool, one per fan velocity, and launches them from
 * one start point. Hits on the local player travel the other way, from bomb to part to handler,
 * through subjects. A throw finds only the parts gathered by the last CollectParts. Flights start
 * whoever the owner is, while the lock and the sound need the owner to be the local user.
 */
#include "Core/Games/Raid/Bomb/RaidBattleBombHandler.h"

#include "Core/Records/Constants/SEID.h"
#include "Core/Records/User/UserData.h"
#include "Core/Services/User/UserRepository.h"

#include "AV/ISoundEffectService.h"

#include "engine/Async/Waits.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

// The unturned velocity comes first, so an empty fan still gives one bomb. The turns are about the
// world's axes and keep the speed: {0, 0, 10} with yaws 15 and -15 gives three velocities of
// length 10.
std::vector<engine::Vector3> FanOf(engine::Vector3 throwVelocity, const std::vector<engine::Vector3>& multiBombAngles) {
  std::vector<engine::Vector3> velocities{throwVelocity};
  for (engine::Vector3 angles : multiBombAngles) velocities.push_back(engine::Quaternion::Euler(angles) * throwVelocity);
  return velocities;
}

/* PART */

bool RaidBattleBombHandlerPart::IsLocalUser(const std::shared_ptr<const IReaderUserData>& owner) const {
  // A missing slot, repository, user or owner gives false, so a throw without an owner neither
  // locks nor sounds.
  auto repository = services_.user ? services_.user->current : nullptr;
  auto local = repository ? repository->UserData() : nullptr;
  return owner && local && owner->UID() == local->UID();
}

float RaidBattleBombHandlerPart::Lifetime() const {
  // Read from the template, so it answers before a bomb has been made.
  const RaidBattleBomb* bomb = Template();
  return bomb != nullptr ? bomb->Lifetime() : 0.f;
}

int32_t RaidBattleBombHandlerPart::GetSEID() const {
  switch (settings_.throwSeType) {
    case ThrowSeType::SeWaterShot: return SEID::SeWaterShot;
    case ThrowSeType::SeGun: return SEID::SeGun;
    default: return SEID::SeThrow2;
  }
}

engine::Vector3 RaidBattleBombHandlerPart::GetThrowPosition(const ThrowData& throwData) const {
  // The offset is in the player's own space: {0, 1.2, 0.5} for a player turned 180 degrees about Y
  // starts half a unit behind in world terms.
  return throwData.playerPosition + throwData.playerRotation * settings_.throwOffset;
}

// Passes on the collaborators the part holds at this moment; SetBombCollaborators only stores new
// ones and does not reach bombs already made.
void RaidBattleBombHandlerPart::OnInstantiate(RaidBattleBomb* obj) {
  obj->Constructor(users_, localActor_);
  obj->SetServices(services_);
  RaidBattleBombLifetimeScope::Adopt(*obj, object());
  obj->Initialize().Forget();
  // Tied to the part's lifetime because the lambda uses the part.
  obj->OnLocalPlayerHit().Subscribe([this](const BombHit& hit) { onLocalPlayerHit_.OnNext(hit); }).AddTo(this);
}

RaidBattleBomb* RaidBattleBombHandlerPart::Launch(const ThrowData& throwData) {
  RaidBattleBomb* bomb = GetObject();
  if (bomb == nullptr) return nullptr;
  if (auto* timeBomb = dynamic_cast<RaidBattleTimeBomb*>(bomb)) timeBomb->SetStartMsec(throwData.startMsec);
  return bomb;
}

// Owner and throw data are held by value because the coroutine can suspend while the caller moves
// on.
engine::Task<RaidBattleBomb*> RaidBattleBombHandlerPart::Throw(std::shared_ptr<const IReaderUserData> ownerUserData,
                                                                ThrowData throwData, engine::CancellationToken ct) {
  const engine::Vector3 start = GetThrowPosition(throwData);
  const float size = ownerUserData ? ownerUserData->Size() : 1.f;
  const std::vector<engine::Vector3> velocities = FanOf(throwData.throwVelocity, settings_.multiBombAngles);
  RaidBattleBomb* first = nullptr;
  for (const engine::Vector3& velocity : velocities) {
    RaidBattleBomb* bomb = Launch(throwData);
    if (bomb == nullptr) break;
    // The bomb can be destroyed while its weapon loads; the handle then turns false and only this
    // bomb of the fan is skipped.
    engine::Ref<RaidBattleBomb> handle(bomb);
    if (bomb->UseWeaponItem()) {
      auto weapon = bomb->SetWeaponItem(throwData.weaponAddress);
      co_await weapon;
      if (!handle) continue;
    }
    // Not awaited: Throw finishes once the bombs are started, not once they land.
    bomb->Throw(ownerUserData, start, velocity, settings_.gravity, throwData.power, size).Forget();
    if (first == nullptr) first = bomb;
  }
  if (IsLocalUser(ownerUserData)) {
    if (settings_.throwSeType == ThrowSeType::SeWaterShot) {
      // The pause ends early when the caller cancels or the part is destroyed, so the sound code
      // does not run on a part that is gone.
      auto linked = engine::CancellationTokenSource::CreateLinkedTokenSource(ct, DestroyToken());
      auto pause = engine::Delay(200, linked.Token());
      co_await pause;
    }
    if (auto* se = services_.sound) se->PlaySE(GetSEID(), 1.f);
  }
  co_return first;
}

/* HANDLER */

void RaidBattleBombHandler::OnCreate() { CollectParts(); }

void RaidBattleBombHandler::CollectParts() {
  // Old subscriptions go first; otherwise a second call would forward each hit twice.
  parts_.clear();
  partSubscriptions_.Clear();
  for (RaidBattleBombHandlerPart* part : object().GetComponentsInChildren<RaidBattleBombHandlerPart>(true)) {
    parts_.emplace_back(part);
    part->OnLocalPlayerHit().Subscribe([this](const BombHit& hit) { onLocalPlayerHit_.OnNext(hit); })
        .AddTo(partSubscriptions_);
  }
}

RaidBattleBombHandlerPart* RaidBattleBombHandler::GetPart(AttackType type) const {
  for (const auto& part : parts_) {
    // Destroyed parts read as null and are passed over; with two parts of one type the first wins.
    if (RaidBattleBombHandlerPart* p = part.Get(); p != nullptr && p->Type() == type) return p;
  }
  return nullptr;
}

// Zero is also the real gravity of straight-flying attacks, so it does not prove that the part is
// missing.
engine::Vector3 RaidBattleBombHandler::GetGravity(AttackType type) const {
  auto* part = GetPart(type);
  return part != nullptr ? part->Gravity() : engine::Vector3::Zero();
}
engine::Vector3 RaidBattleBombHandler::GetThrowOffset(AttackType type) const {
  auto* part = GetPart(type);
  return part != nullptr ? part->ThrowOffset() : engine::Vector3::Zero();
}
float RaidBattleBombHandler::GetLifetime(AttackType type) const {
  auto* part = GetPart(type);
  return part != nullptr ? part->Lifetime() : 0.f;
}

void RaidBattleBombHandler::Throw(std::shared_ptr<const IReaderUserData> ownerUserData, ThrowData throwData,
                                  engine::CancellationToken ct) {
  ThrowAsync(std::move(ownerUserData), std::move(throwData), std::move(ct)).Forget();
}

engine::Task<void> RaidBattleBombHandler::ThrowAsync(std::shared_ptr<const IReaderUserData> ownerUserData,
                                                     ThrowData throwData, engine::CancellationToken ct) {
  RaidBattleBombHandlerPart* part = GetPart(throwData.attackType);
  if (part == nullptr) co_return;
  // Taken before the wait, since the raw part pointer is not used after it.
  const bool local = part->IsLocalUser(ownerUserData);
  const float interval = part->ThrowInterval();
  auto thrown = part->Throw(ownerUserData, throwData, ct);
  co_await thrown;
  if (!local) co_return;
  isThrowing_ = true;
  // The handle is read again after the wait, as the item may be swapped or destroyed meanwhile.
  if (engine::SceneObject* item = grabbedItem_.Get()) item->SetActive(false);
  try {
    auto lock = engine::DelaySeconds(interval, DestroyToken());
    co_await lock;
  } catch (const engine::OperationCanceledException&) {
    // Clears the lock and passes the cancellation on, so the lines that show the item again do not
    // run.
    isThrowing_ = false;
    throw;
  }
  if (engine::SceneObject* item = grabbedItem_.Get()) item->SetActive(true);
  isThrowing_ = false;
}

}  // namespace hv
