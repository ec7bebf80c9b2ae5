/*
 * Simulates one raid minion and reports what it does as records through onSendWSData_. Init
 * supplies the services, ResetParams starts a life, and Move then runs each step: choose a motion,
 * send it, start an attack if one is wanted. Hits enter through ReceiveDamage, which leads on to
 * KnockBack or Die. Attacks, rolls, throws and slides are coroutines that outlast a step, so they
 * carry the generation_ they began in and stop after a wait if ResetParams or FadeOut has raised
 * it meanwhile.
 */
#include "Core/Games/Raid/Minion/RaidBattleMinion.h"

#include "Core/Records/Avatar/ItemEquipData.h"
#include "Core/Records/Player/PlayerRecords.h"
#include "Core/Records/Player/SyncPlayerMoveData.h"
#include "Core/Records/Action/ThrowData.h"
#include "Core/Records/User/UserData.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Games/Raid/Minion/MinionRecords.h"
#include "Core/Room/Socket/IRoomChannel.h"
#include "Core/Room/Socket/RoomSenderFilter.h"

#include "engine/Async/Waits.h"
#include "engine/Math/Random.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

#include <algorithm>

namespace hv {

namespace {

int32_t RandomDataId() { return engine::Random::Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()); }

}  // namespace

// Without a room the clock reads 0, so times in the records are then not real server times.
int64_t RaidBattleMinion::ServerNowMs() const {
  return services_.room != nullptr ? services_.room->ServerTimeMs() : 0;
}

std::shared_ptr<const IReaderUserData> RaidBattleMinion::LocalUserData() const {
  auto repository = services_.user ? services_.user->current : nullptr;
  return repository ? repository->UserData() : nullptr;
}

// Only the base is copied: uid, subscriptions and running attack stay with the source, and the
// copy needs its own parts, Init and ResetParams.
RaidBattleMinion::RaidBattleMinion(const RaidBattleMinion& other) : engine::Behaviour(other) {}

RaidBattleMinion::~RaidBattleMinion() = default;

void RaidBattleMinion::SetParts(engine::CharacterActor* body, engine::Collider* damageReceiveCollider) {
  characterActor_ = body;
  damageReceiveCollider_ = damageReceiveCollider;
}

// Parts given through SetParts beforehand are kept; only missing ones are searched for, inactive
// children included. The first trigger collider found receives the damage, and without one the
// body's own collider does.
void RaidBattleMinion::OnCreate() {
  if (characterActor_ == nullptr) characterActor_ = object().GetComponentInChildren<engine::CharacterActor>(true);
  if (damageReceiveCollider_ == nullptr) {
    for (engine::Collider* c : object().GetComponentsInChildren<engine::Collider>(true)) {
      if (c->isTrigger()) {
        damageReceiveCollider_ = c;
        break;
      }
    }
  }
  if (damageReceiveCollider_ == nullptr && characterActor_ != nullptr) damageReceiveCollider_ = characterActor_->bodyCollider();
  if (characterActor_ != nullptr) {
    // The body's gravity switch: the actor itself applies none.
    gravityStep_ = characterActor_->OnPreSimulation([this](float dt) {
      // Gravity is added only in the air and while the body is not kinematic, so a minion held
      // still for an attack does not gather falling speed.
      if (!gravity_ || kinematic_ || characterActor_->isGrounded()) return;
      characterActor_->SetVerticalVelocity(characterActor_->verticalVelocity() + engine::Physics::gravity().y * dt);
    });
  }
}

void RaidBattleMinion::OnDestroy() {
  gravityStep_.Dispose();
  disposables_.Dispose();
  if (attackCTS_) attackCTS_->Cancel();
  // A uid of 0 means that no life was started, so there is nothing to take out of the filter.
  if (uid_ != 0) {
    // Looked up, not kept: at quit the app's services may have gone before the scene.
    if (auto* filter = ServiceLocator::TryGet<RoomSenderFilter>()) filter->RemoveEnemyAIUid(uid_);
  }
}

// Has to run before ResetParams, which builds the brain from the users and actor stored here and
// registers the uid with the services' filter.
void RaidBattleMinion::Init(const IOnlineUsersManager* onlineUsersManager, ICharacterActor* localCharacterActor,
                            Services services) {
  onlineUsersManager_ = onlineUsersManager;
  services_ = services;
  localCharacterActor_ = localCharacterActor;
  gravity_ = true;
}

void RaidBattleMinion::SetKinematic(bool on) {
  // Remembered here as well as set on the body, because the gravity step tests this flag.
  kinematic_ = on;
  if (characterActor_ != nullptr) characterActor_->SetKinematic(on);
}

engine::Vector3 RaidBattleMinion::Position() const {
  return characterActor_ != nullptr ? characterActor_->position() : transform().position();
}
engine::Vector3 RaidBattleMinion::Velocity() const {
  return characterActor_ != nullptr ? characterActor_->velocity() : engine::Vector3::Zero();
}
engine::Quaternion RaidBattleMinion::Rotation() const {
  return characterActor_ != nullptr ? characterActor_->rotation() : transform().rotation();
}
// Ten seconds behind the server clock. SendAnimation stamps its records with this, while MoveText
// uses the present server time.
int64_t RaidBattleMinion::TMS() const { return ServerNowMs() - 10'000; }

// Starts a new life on the same object, so whatever the last life left behind has to be reset
// here. It awaits nothing and runs through in one go.
engine::Task<void> RaidBattleMinion::ResetParams(engine::Vector3 position, proto::Enemy enemyData, std::string teamId,
                                                 uint32_t uid, engine::Transform* target) {
  // Raised before the cancel, so the old attack's cancel callback sees another generation and
  // leaves the new life alone. The flags it would have cleared are therefore reset by hand below.
  ++generation_;
  CancelAttack();
  isAttacking_ = false;
  knockBackCounter_ = 0;
  blowAwayVelocity_ = engine::Vector3::Zero();

  object().SetActive(true);
  isDead_.SetValue(false);
  if (characterActor_ != nullptr) {
    characterActor_->Teleport(position);
    characterActor_->SetVelocity(engine::Vector3::Zero());
  } else {
    transform().SetPosition(position);
  }
  // The last life may have ended in the middle of an attack with the body still kinematic.
  SetKinematic(false);

  // Until somebody hits the minion, a fall out of the world is credited to the local user.
  lastAttacker_ = LocalUserData();
  statusInfo_ = enemyData;
  hp_ = maxHP_ = enemyData.hp();
  avatarAddress_ = "common::skin::Skin::" + enemyData.characterid();
  itemAddress_ = "common::item::Item::" + enemyData.weaponid();
  // A brain keeps its speeds, distances and target for good, so each life gets a new one.
  brain_.emplace(static_cast<float>(enemyData.movespeed()), static_cast<float>(enemyData.searchdistance()),
                 static_cast<float>(enemyData.attackdistance()), onlineUsersManager_, localCharacterActor_, target,
                 services_.user);

  // The server's copies of this minion's records are not ours to replay again.
  if (auto* filter = services_.filter) {
    // Remove before add: when the minion returns under the same uid, the other order would leave
    // it unregistered.
    if (uid_ != 0) filter->RemoveEnemyAIUid(uid_);
    filter->AddEnemyAIUid(uid);
  }
  uid_ = uid;

  teamId_ = std::move(teamId);
  syncPlayerInfoData_.teamId = teamId_;
  syncPlayerInfoData_.uid = uid;
  syncPlayerInfoData_.userID = -1;
  syncPlayerInfoData_.isAI = true;
  syncPlayerInfoData_.maxHP = maxHP_;
  syncPlayerInfoData_.hp = hp_;
  syncPlayerInfoData_.avatarSize = static_cast<float>(enemyData.avatarsize());
  // Only a separate damage collider is scaled by the avatar size; when the body's own collider
  // stands in for it, its size is left as it is.
  if (damageReceiveCollider_ != nullptr && damageReceiveCollider_ != (characterActor_ ? static_cast<engine::Collider*>(characterActor_->bodyCollider()) : nullptr)) {
    damageReceiveCollider_->transform().SetLocalScale(engine::Vector3::One() * static_cast<float>(enemyData.avatarsize()));
  }

  std::vector<SyncPlayerCustomizeData> items;
  SyncPlayerCustomizeData skin;
  skin.address = avatarAddress_;
  items.push_back(std::move(skin));
  // The skin is listed for every minion, the weapon only when the enemy data names one; it is
  // equipped in the right hand.
  if (!enemyData.weaponid().empty()) {
    SyncPlayerCustomizeData weapon;
    weapon.address = itemAddress_;
    weapon.itemDataChangeInfoType = ItemDataChangeInfoType::Equip;
    auto equip = std::make_shared<ItemEquipData>();
    equip->address = itemAddress_;
    ItemEquipData::EquipSetting hand;
    hand.bone = engine::HumanoidBone::RightHand;
    hand.scale = 1;
    equip->equipSettings.push_back(hand);
    weapon.itemData = std::move(equip);
    items.push_back(std::move(weapon));
  }
  syncPlayerInfoData_.items = std::move(items);

  // Drops the last life's subscription; otherwise one attack signal would start two attacks.
  disposables_.Clear();
  // Move signals on every step that wants an attack. The throttle lets the first signal through at
  // once and swallows the rest until the interval is over; a negative interval counts as 0.
  attackSubject_.AsObservable()
      .ThrottleFirst(static_cast<double>(std::max(0, enemyData.attackinterval())))
      .Subscribe([this](engine::Unit) {
        // A fresh source for each attack, cancelled either by CancelAttack or by the destruction
        // of the minion.
        attackCTS_ = engine::CancellationTokenSource::CreateLinkedTokenSource({DestroyToken()});
        Attack(attackCTS_->Token()).Forget();
      })
      .AddTo(disposables_);
  co_return;
}

template <class T>
void RaidBattleMinion::SendRecord(WSDataType kind, const T& payload) {
  onSendWSData_.OnNext(MinionRecordText(kind, uid_, payload));
}

void RaidBattleMinion::SendAnimation(PlayerAnimationType type, std::string data) {
  // Kept so that SendInfo can repeat the latest animation and SendMove can tell whether the minion
  // is back to normal movement.
  cachedAnimationData_ = SyncPlayerAnimationData(type, TMS(), std::move(data));
  SendRecord(WSDataType::Animation, cachedAnimationData_);
}

// Empty when the pose cannot be converted to a move record.
std::string RaidBattleMinion::MoveText() const {
  auto move = SyncPlayerMoveDataExtension::ConvertTo(Position(), Velocity(), Rotation(), 1, ServerNowMs());
  return move ? move->ToString() : std::string();
}

void RaidBattleMinion::SendInfo() {
  // Animation, HP and pose change during a life, so they are refreshed just before sending; the
  // other fields stay as ResetParams filled them.
  syncPlayerInfoData_.animation = cachedAnimationData_;
  syncPlayerInfoData_.hp = hp_;
  syncPlayerInfoData_.move = MoveText();
  SendRecord(WSDataType::Info, syncPlayerInfoData_);
}

void RaidBattleMinion::Move() {
  UpdateNextMove();
  SendMove();
  // After the pose it attacks from, so that every replay starts the attack from there.
  if (attackWanted_) {
    attackWanted_ = false;
    attackSubject_.OnNext(engine::Unit{});
  }
  // Below the world the minion takes all its remaining HP as damage, through the usual path, so
  // the HP record and the damage event still go out. With no knock-back power it dies without a
  // slide, and the last attacker gets the credit.
  if (!Dead() && Position().y <= kFallOutHeight) {
    ReceiveDamage(hp_, engine::Vector3::Zero(), 0, lastAttacker_);
  }
}

void RaidBattleMinion::UpdateNextMove() {
  if (characterActor_ == nullptr) return;
  // Knock-back goes before attack, and attack before the brain. Both early returns skip the brain,
  // so no new attack is wanted while either lasts.
  if (knockBackCounter_ > 0) {
    characterActor_->SetVelocity(blowAwayVelocity_);
    return;
  }
  if (isAttacking_) {
    // An attacking minion stands still except during the roll, when it moves along its facing.
    characterActor_->SetPlanarVelocity(isRolling_ ? characterActor_->forward() * kRollSpeed : engine::Vector3::Zero());
    return;
  }
  if (!brain_) return;
  const MinionPose pose{Position(), characterActor_->forward(), Rotation()};
  const MinionMove next = brain_->GetNextMove(pose, TeamId());
  characterActor_->SetPlanarVelocity(next.planarVelocity);
  characterActor_->SetRotation(next.rotation);
  attackWanted_ = next.attack;
}

void RaidBattleMinion::SendMove() {
  SendRecord(WSDataType::Move, MoveText());
  // Ends an attack or knock-back animation on the first move sent after it is over. SendAnimation
  // caches the new type, so it goes out once and not with every move.
  if (cachedAnimationData_.type != PlayerAnimationType::NormalMovement && !isAttacking_ && knockBackCounter_ < 1) {
    SendAnimation(PlayerAnimationType::NormalMovement, std::string());
  }
}

void RaidBattleMinion::CancelAttack() {
  if (attackCTS_) attackCTS_->Cancel();
}

engine::Task<void> RaidBattleMinion::Attack(engine::CancellationToken ct) {
  // Taken before any wait, to tell later whether this attack still belongs to the current life.
  const uint64_t generation = generation_;
  // Frees the minion when the attack is cut short, for instance by a knock-back. The Ref covers a
  // minion destroyed by then, and the generation check one that has started a new life.
  auto onCancel = ct.Register([self = engine::Ref<RaidBattleMinion>(this), generation] {
    RaidBattleMinion* minion = self.Get();
    if (minion == nullptr || minion->generation_ != generation) return;
    minion->isAttacking_ = false;
    minion->SetKinematic(false);
  });
  AttackData attack;
  attack.characterRotation = Rotation();
  attack.attackType = static_cast<AttackType>(statusInfo_.attackid());
  attack.power = statusInfo_.attack();
  attack.dataId = RandomDataId();
  attack.randomSeed = 0;
  SendAnimation(PlayerAnimationType::Attack, engine::RecordJson::ToJson(attack));
  // From here UpdateNextMove stops asking the brain, and the kinematic body holds its place until
  // the attack ends or is cancelled.
  isAttacking_ = true;
  SetKinematic(true);
  // Roll and throw run beside the attack on the same token, so cancelling the attack cancels their
  // waits too.
  if (attack.attackType == AttackType::MetalRodAttack) Roll(ct).Forget();
  if (AttackTypeExtension::IsBomb(attack.attackType)) ThrowLater(ct).Forget();
  auto wait = engine::DelaySeconds(kAttackSeconds, ct);
  co_await wait;
  if (generation != generation_) co_return;
  isAttacking_ = false;
  SetKinematic(false);
}

engine::Task<void> RaidBattleMinion::Roll(engine::CancellationToken ct) {
  const uint64_t generation = generation_;
  auto start = engine::Delay(kRollStartMs, ct);
  co_await start;
  if (generation != generation_) co_return;
  isRolling_ = true;
  // A kinematic body would not follow the roll's velocity, which UpdateNextMove sets while
  // isRolling_ is on. Afterwards the body is held again for the rest of the attack.
  SetKinematic(false);
  auto roll = engine::Delay(kRollMs, ct);
  co_await roll;
  if (generation != generation_) co_return;
  isRolling_ = false;
  SetKinematic(true);
}

engine::Task<void> RaidBattleMinion::ThrowLater(engine::CancellationToken ct) {
  const uint64_t generation = generation_;
  auto wait = engine::Delay(kThrowDelayMs, ct);
  co_await wait;
  // A minion killed during the delay throws nothing, even though its object may still be sliding.
  // Facing and position are read only now, at the moment of the throw.
  if (generation != generation_ || Dead()) co_return;
  const engine::Vector3 forward = characterActor_ != nullptr ? characterActor_->forward() : transform().forward();
  ThrowData data(static_cast<AttackType>(statusInfo_.attackid()), forward * kThrowSpeed, Position(), Rotation(),
                 ServerNowMs(), itemAddress_, statusInfo_.attack());
  SendRecord(WSDataType::ThrowBomb, data);
}

bool RaidBattleMinion::IsFrontAttacker(engine::Vector3 attackerPosition) const {
  const engine::Vector3 forward = characterActor_ != nullptr ? characterActor_->forward() : transform().forward();
  // True when the attacker is on the side the minion faces away from: at the origin facing +z, an
  // attacker at z = -2 gives -2 and true, one at z = 2 gives false. Exactly sideways gives 0 and
  // false.
  return engine::Vector3::Dot(attackerPosition - Position(), forward) < 0.f;
}

void RaidBattleMinion::ReceiveDamage(int32_t power, engine::Vector3 attackerPosition, float knockBackPower,
                                     std::shared_ptr<const IReaderUserData> attackerData) {
  if (Dead()) return;
  // Keeps HP from going below 0 and negative power from healing: with 30 HP left, a power of 50
  // deals 30.
  const int32_t damage = std::clamp(power, 0, hp_);
  hp_ -= damage;
  SyncChangeHPData change;
  change.hp = hp_;
  change.maxHP = maxHP_;
  change.attackerUid = attackerData ? attackerData->UID() : 0;
  change.damageAmount = damage;
  change.isCritical = false;
  change.position = Position();
  // The HP record goes out before the Dead or KnockBack animation that the same hit causes.
  SendRecord(WSDataType::Change_HP, change);
  onDamageReceived_.OnNext(DamageData{damage, attackerData ? attackerData->UserID() : 0, hp_ < 1});
  // Moved only after its ids have been read above. A hit without an attacker keeps the earlier one
  // for a later fall.
  if (attackerData) lastAttacker_ = std::move(attackerData);
  if (hp_ < 1) {
    Die(attackerPosition, knockBackPower).Forget();
  } else if (statusInfo_.canknockback()) {
    // Depends on the enemy data alone, so even a hit that deals 0 damage interrupts a minion that
    // can be knocked back.
    KnockBack(attackerPosition, knockBackPower).Forget();
  }
}

engine::Task<void> RaidBattleMinion::BlowAway(engine::Vector3 attackerPosition, float knockBackPower,
                                              uint64_t generation) {
  // Horizontal and away from the attacker, at 0.3 of the power: a power of 10 slides at speed 3.
  // An attacker straight above or below gives no direction and so no slide.
  blowAwayVelocity_ = FlatDirection(attackerPosition, Position()) * (knockBackPower * 0.3f);
  // Applied and sent at once instead of on the next step. Callers must have raised
  // knockBackCounter_ first, or UpdateNextMove would ask the brain and ignore the slide.
  UpdateNextMove();
  SendMove();
  auto slide = engine::Delay(kBlowAwayMs, DestroyToken());
  co_await slide;
  if (generation != generation_) co_return;
  blowAwayVelocity_ = engine::Vector3::Zero();
  // The counter is still raised here, so this applies the zero velocity and stops the body.
  UpdateNextMove();
  SendMove();
}

engine::Task<void> RaidBattleMinion::KnockBack(engine::Vector3 attackerPosition, float knockBackPower) {
  const uint64_t generation = generation_;
  KnockBackData data;
  data.dataId = RandomDataId();
  data.isBlowAway = knockBackPower > 0;
  data.isFront = IsFrontAttacker(attackerPosition);
  SendAnimation(PlayerAnimationType::KnockBack, engine::RecordJson::ToJson(data));
  // The generation is unchanged, so the cancel callback clears the attack and releases the
  // kinematic body, which can then slide.
  CancelAttack();
  // A count and not a flag: with two overlapping knock-backs the minion moves again only when both
  // have ended.
  ++knockBackCounter_;
  if (knockBackPower > 0) {
    auto blow = BlowAway(attackerPosition, knockBackPower, generation);
    co_await blow;
    if (generation != generation_) co_return;
    auto rest = engine::Delay(kAfterBlowAwayMs, DestroyToken());
    co_await rest;
  } else {
    auto rest = engine::Delay(kKnockBackMs, DestroyToken());
    co_await rest;
  }
  // After a new life or a fade-out the counter was already set to 0; lowering it again would make
  // it negative.
  if (generation != generation_) co_return;
  --knockBackCounter_;
}

engine::Task<void> RaidBattleMinion::Die(engine::Vector3 attackerPosition, float knockBackPower) {
  const uint64_t generation = generation_;
  DeadData data;
  data.dataId = RandomDataId();
  data.deathType = DeathType::Minion;
  data.isFront = IsFrontAttacker(attackerPosition);
  data.isBlowAway = knockBackPower > 0;
  SendAnimation(PlayerAnimationType::Dead, engine::RecordJson::ToJson(data));
  CancelAttack();
  // With knock-back the body slides first and disappears afterwards; without it the minion goes at
  // once.
  if (knockBackPower > 0) {
    ++knockBackCounter_;
    auto blow = BlowAway(attackerPosition, knockBackPower, generation);
    co_await blow;
    // A minion summoned again meanwhile is a new life: nothing of this one touches it.
    if (generation != generation_) co_return;
    --knockBackCounter_;
  }
  isDead_.SetValue(true);
  object().SetActive(false);
}

engine::Vector3 RaidBattleMinion::GetClosestPoint(engine::Vector3 point) const {
  // Without a damage collider the minion's own position stands in for the closest point.
  if (damageReceiveCollider_ == nullptr) return Position();
  return engine::Physics::ClosestPoint(point, *damageReceiveCollider_);
}

// Takes the minion away without damage, HP record or death animation. Raising the generation also
// stops a knock-back or death still waiting.
void RaidBattleMinion::FadeOut() {
  ++generation_;
  CancelAttack();
  isAttacking_ = false;
  knockBackCounter_ = 0;
  if (characterActor_ != nullptr) characterActor_->SetVelocity(engine::Vector3::Zero());
  // Sent while the object is still active. With the flags cleared above, it also returns the
  // animation to normal movement if another one was last sent.
  SendMove();
  isDead_.SetValue(true);
  object().SetActive(false);
}

}  // namespace hv
