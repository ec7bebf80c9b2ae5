/*
 * Fills the enemy-AI test scene with minions once its area is built, and loads that scene on
 * request. Parts and collaborators have to be set before the start, because OnStart begins the one
 * summoning run and a run without an import signal ends at once. That run waits for the import,
 * reads the player's position and hands the summon handler one enemy record per usable skin
 * address. An address that can't be used costs only its own entry; the rest of the list is still
 * summoned.
 */
#include "Core/Games/Raid/EnemyAI/EnemyAIPresenter.h"

#include "Core/Records/Avatar/PlayerAvatarAddress.h"
#include "Core/Records/Constants/AttackType.h"
#include "Core/World/Area/SceneLoader.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"

#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace hv {

namespace {

constexpr float kPi = 3.14159265f;

// A minion that shows what the AI does without ending the try at once: it walks to the
// player, hits softly and takes several blows.
proto::Enemy TestEnemy(const std::string& characterId, const std::string& weaponId, int index) {
  static constexpr AttackType kAttacks[] = {AttackType::DozerozSword, AttackType::XiaolangBomb,
                                            AttackType::MetalRodAttack};
  proto::Enemy enemy;
  enemy.set_enemyid("enemy-ai-" + std::to_string(index));
  enemy.set_characterid(characterId);
  enemy.set_weaponid(weaponId);
  enemy.set_hp(60);
  enemy.set_attack(5);
  enemy.set_avatarsize(1);
  enemy.set_canknockback(true);
  // The list index picks the attack in turn: places 0, 1 and 2 differ, and place 3 has the sword
  // again.
  enemy.set_attackid(static_cast<int32_t>(kAttacks[index % 3]));
  enemy.set_attackinterval(4);
  enemy.set_movespeed(1);
  // The ring radius of 6 lies between the attack distance of 3 and this 20, so a new minion starts
  // within search distance but has to close in before it can hit.
  enemy.set_searchdistance(20);
  enemy.set_attackdistance(3);
  return enemy;
}

// The id of a skin or item address; none for another kind or a malformed address.
std::optional<std::string> CustomIdOf(const std::string& address, AvatarType type) {
  try {
    auto parts = PlayerAvatarAddress::GetAvatarAddressData(address);
    // The wrong kind or an empty id gives the same result as a malformed address, so callers have
    // one case to test.
    if (parts.AvatarType != type || !parts.customId || parts.customId->empty()) return std::nullopt;
    return parts.customId;
  } catch (const engine::ArgumentException&) {
    return std::nullopt;
  }
}

}  // namespace

void EnemyAIPresenter::SetParts(engine::ReadOnlyReactiveProperty<bool> areaImported,
                                std::vector<std::string> enemyAvatarAddresses, std::string weaponAddress) {
  areaImported_ = std::move(areaImported);
  enemyAvatarAddresses_ = std::move(enemyAvatarAddresses);
  weaponAddress_ = std::move(weaponAddress);
}

void EnemyAIPresenter::Construct(RaidBattleSummonHandler* summonHandler, ICharacterActor* localActor,
                                 WSClientReceiver* receiver, WSClientData* data, EnemyAIModel* model,
                                 UserRepositorySlot* users, RoomSenderFilter* senderFilter,
                                 IOnlineUsersManager* onlineUsers, IRoomChannel* room) {
  summonHandler_ = engine::Ref<RaidBattleSummonHandler>(summonHandler);
  localActor_ = localActor;
  model_ = model;
  if (summonHandler) {
    // The room id is passed as a function, so it is read when asked for and not fixed here;
    // without client data it is an empty string.
    summonHandler->Construct(localActor, onlineUsers, receiver,
                             [data] { return data ? data->RoomID() : std::string(); },
                             RaidBattleMinion::Services{users, room, senderFilter});
  }
}

void EnemyAIPresenter::OnStart() {
  if (model_) model_->SetIsActive(true);
  SummonAsync().Forget();
}

engine::Task<void> EnemyAIPresenter::SummonAsync() {
  if (!areaImported_) co_return;
  try {
    // The predicate holds its own copy of the property, so checking it doesn't reach into the
    // presenter.
    auto imported = engine::WaitUntil([done = *areaImported_] { return done.Value(); }, DestroyToken());
    co_await imported;
  } catch (const engine::OperationCanceledException&) {
    co_return;  // the scene went before its area was built
  }
  // Read after the wait, so the ring surrounds the place where the player stands by then.
  const engine::Vector3 centre = localActor_ ? localActor_->WorldCenter() : engine::Vector3::Zero();
  SummonAround(centre);
}

void EnemyAIPresenter::SummonAround(engine::Vector3 centre) {
  RaidBattleSummonHandler* handler = summonHandler_.Get();
  if (!handler || enemyAvatarAddresses_.empty()) return;
  const std::string weaponId = CustomIdOf(weaponAddress_, AvatarType::Item).value_or(std::string());
  // Skipped addresses keep their slot: if the second and fourth of four are no skins, the minions
  // stand at 0 and 180 degrees, 12 apart, with ids ending in 0 and 2.
  const int count = static_cast<int>(enemyAvatarAddresses_.size());
  for (int i = 0; i < count; ++i) {
    const std::string& address = enemyAvatarAddresses_[static_cast<size_t>(i)];
    const auto characterId = CustomIdOf(address, AvatarType::Skin);
    if (!characterId) {
      engine::Debug::LogWarning("enemy AI: '{}' names no skin; skipped", address);
      continue;
    }
    // Evenly on the ring, the first straight ahead of the default view (towards -z).
    const float angle = 2.f * kPi * static_cast<float>(i) / static_cast<float>(count);
    const engine::Vector3 at = centre + engine::Vector3(std::sin(angle), 0, -std::cos(angle)) * RingRadius;
    if (RaidBattleMinion* minion = handler->Summon(TestEnemy(*characterId, weaponId, i), at, TeamId, false)) {
      engine::Debug::Log("enemy AI: summoned {} as minion uid {}", address, minion->Uid());
    }
  }
}

engine::Task<void> EnemyAIModeSelector::LoadEnemyAIScene() {
  // After the first wait this coroutine uses only locals and constants, so it no longer reads the
  // selector's members.
  IAreaSceneLoader* loader = loader_;
  Address address(areaName_, std::string());
  auto setting = SceneLoader::SetCurrentAddress(address, DestroyToken());
  co_await setting;
  if (!loader) co_return;
  auto replacing = loader->ReplaceAreaAsync(std::make_shared<const Address>(std::move(address)),
                                            std::string(EnemyAIPresenter::SceneName));
  co_await replacing;
}

}  // namespace hv
