/*
 * Turns the world's rules and the area's name into rule records and loads one template per record,
 * each load finished before the next begins. A load hands its Param to the root's components, sets
 * them up and then listens for the root's destruction, which leads through a delay back to another
 * load with the same record. The loop ends when the host's own object is being destroyed.
 */
#include "Core/Games/Host/CustomGameHandler.h"

#include "Core/Services/User/UserRepository.h"
#include "Core/Services/User/AreaInformationService.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"

#include <algorithm>
#include <memory>

namespace hv {

// Without a current world the list is empty, and GamesOf then gives no games.
std::vector<proto::CustomRule> CustomRuleUtility::GetCustomRule() {
  std::vector<proto::CustomRule> rules;
  if (auto world = AreaInformationService::CurrentWorldInfo()) {
    rules.assign(world->customrules().begin(), world->customrules().end());
  }
  return rules;
}

namespace {

CustomRuleData RuleOf(std::string_view gameId) {
  CustomRuleData data;
  data.game_id = std::string(gameId);
  return data;
}

}  // namespace

CustomRuleData CustomGameHandler::DefaultRaidBattleRule() {
  CustomRuleData data = RuleOf(CustomRuleData::GameID_RaidBattle);
  CustomRuleData::CharacterData player;
  player.name = "player";
  player.avatar_params.avatar_id = "avatar-novim_base";
  player.status.hp = 100;
  data.players = std::vector<CustomRuleData::CharacterData>{player};
  data.enemies = std::vector<CustomRuleData::CharacterData>{};
  return data;
}

CustomRuleData CustomGameHandler::SheepRaidBattleRule() {
  CustomRuleData data = DefaultRaidBattleRule();
  CustomRuleData::CharacterData::AttackData sword;
  sword.AttackType = AttackType::DozerozSword;
  CustomRuleData::CharacterData::AttackData none;
  none.AttackType = AttackType::NoAttack;
  // The default rule fills players with exactly one entry, so front() is valid here.
  data.players->front().attacks = std::vector<CustomRuleData::CharacterData::AttackData>{sword, none};
  return data;
}

std::vector<CustomRuleData> CustomGameHandler::GamesOf(const std::vector<proto::CustomRule>& rules,
                                                       const std::string& areaName) {
  // A single raid-battle rule, whatever its type, switches on the area's whole set; rules for
  // other games have no influence.
  const bool hasRaid = std::any_of(rules.begin(), rules.end(), [](const proto::CustomRule& r) {
    return r.data().gameid() == CustomRuleData::GameID_RaidBattle;
  });
  std::vector<CustomRuleData> games;
  if (!hasRaid) return games;
  // The full names are tested before the "novim-" prefix, which would match them too. Case counts:
  // "novim-Bomb" falls through to the prefix branch and "Novim-bomb" matches none.
  if (areaName == "novim-bomb") {
    games.push_back(RuleOf(CustomRuleData::GameID_BattleRoyal));
  } else if (areaName == "novim-run") {
    games.push_back(RuleOf(CustomRuleData::GameID_DeathRace));
  } else if (areaName == "novim-sheep") {
    games.push_back(RuleOf(CustomRuleData::GameID_Sheep));
    games.push_back(SheepRaidBattleRule());
  } else if (areaName.starts_with("novim-")) {
    games.push_back(RuleOf(CustomRuleData::GameID_QuarryKnights));
  }
  games.push_back(RuleOf(CustomRuleData::GameID_NovimCraft));
  // The sheep area got its own raid battle in the branch above, so the default one is left out
  // there to avoid two.
  if (areaName != "novim-sheep") games.push_back(DefaultRaidBattleRule());
  return games;
}

std::string CustomGameHandler::TemplateAddress(std::string_view gameId) {
  std::string address(CustomGameTemplatePathFormant);
  // Replaces the three characters of "{0}": "death-race" gives "CustomGame/death-race.template".
  address.replace(address.find("{0}"), 3, gameId);
  return address;
}

void CustomGameHandler::OnStart() {
  engine::Behaviour::OnStart();
  StartAsync().Forget();
}

engine::Task<void> CustomGameHandler::StartAsync() {
  std::string areaName;
  // Without a user or an address the name stays empty, which matches no area branch and leaves at
  // most the novim-craft and raid-battle games.
  if (auto user = users_ ? users_->current : nullptr) {
    if (auto address = user->CurrentAddress()) areaName = address->areaName.value_or("");
  }
  for (CustomRuleData& data : GamesOf(CustomRuleUtility::GetCustomRule(), areaName)) {
    auto load = LoadCustomGameAsync(std::move(data));
    co_await load;
  }
}

engine::Task<void> CustomGameHandler::LoadCustomGameAsync(CustomRuleData data) {
  if (!data.game_id || data.game_id->empty()) co_return;
  auto instantiate = engine::AssetRegistry::Instance().InstantiateAsync(TemplateAddress(*data.game_id), &object(),
                                                                         DestroyToken());
  engine::SceneObject* instance = co_await instantiate;
  auto param = std::make_shared<CustomGameBase::Param>();
  param->Data = data;
  param->InGameUICamera = inGameUICamera_;
  param->AreaImporter = areaImporter_;
  param->InGameUIController = inGameUIController_;
  param->PlayerSpawner = playerSpawner_;
  param->BaseFreeLook = baseFreeLook_;
  param->BaseUI = baseUI_;
  param->AudioPlayer = audioPlayer_;
  // Listed before set-up, so Games() already finds the new game while its components run Setup.
  games_.emplace_back(instance);
  engine::Debug::Log("custom games: {} created", *data.game_id);
  for (CustomGameBase* game : instance->GetComponents<CustomGameBase>()) {
    // The Param is set just before each component's own Setup, so a component later in the list
    // may still have none at that time.
    game->SetParam(param);
    game->Setup();
  }
  // data is moved only now, after the Param took its copy and the log line read the id.
  instance->transform()
      .OnDestroyAsObservable()
      .Subscribe([this, data = std::move(data)](engine::Unit) {
        if (object().IsDestroying()) return;  // the area ends: nothing comes back
        RecreateLater(data).Forget();
      })
      .AddTo(this);
}

engine::Task<void> CustomGameHandler::RecreateLater(CustomRuleData data) {
  auto wait = engine::Delay(RecreateDelayMs, engine::DelayType::Scaled, DestroyToken());
  co_await wait;
  // The new load registers its own destruction handler, so a game can come back any number of
  // times.
  LoadCustomGameAsync(std::move(data)).Forget();
}

std::vector<engine::SceneObject*> CustomGameHandler::Games() const {
  std::vector<engine::SceneObject*> live;
  // References to destroyed games are skipped but stay in the list. A recreated game is appended,
  // so it comes after games created before its return.
  for (const auto& game : games_) {
    if (engine::SceneObject* g = game.Get()) live.push_back(g);
  }
  return live;
}

}  // namespace hv
