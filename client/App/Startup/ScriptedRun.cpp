/*
 * Copies the scripted part of the command-line options into the script services of the area, the
 * voice channel, the games and the title. All fields but the walk are overwritten on every call,
 * so an option left at its default also replaces what a service held.
 */
#include "App/Startup/ScriptedRun.h"

#include "App/ClientOptions.h"
#include "App/Scenes/Area/AreaPlayerScript.h"
#include "App/Scenes/Area/AreaRoomChannel.h"
#include "App/Scenes/Area/AreaVoice.h"
#include "App/Scenes/Title/TitleScenePresenter.h"
#include "Base/ServiceLocator.h"
#include "Core/Games/Kunai/KunaiGamePresenter.h"
#include "Core/Games/Sheep/SheepGamePresenter.h"

#include <string>
#include <vector>

namespace hv {

void ApplyScriptedRun(const ClientOptions& options) {
  auto* chat = ServiceLocator::Get<AreaChatScript>();
  chat->lines = options.chat;
  chat->aiLines = options.aiChat;
  auto* script = ServiceLocator::Get<AreaPlayerScript>();
  std::string ignored;
  // An empty walk leaves the script's steps as they are. A walk that ParseWalkSteps gives no value
  // for becomes an empty list, and what it wrote to `ignored` is dropped.
  if (!options.walk.empty()) script->walk = ParseWalkSteps(options.walk, ignored).value_or(std::vector<WalkStep>{});
  script->wearSkin = options.wearSkin;
  script->wearItem = options.wearItem;
  script->taps = options.taps;
  script->titleTaps = options.titleTaps;
  script->purchases = options.purchases;
  script->trace = options.tracePlayers;
  script->summonMinions = options.summonMinions;
  script->battleStage = options.battleStage;
  script->minionLifeSeconds = options.minionLifeSeconds;
  script->minionAttack = options.minionAttack;
  script->enterEnemyAI = options.enemyAI;
  ServiceLocator::Get<AreaVoiceScript>()->join = options.joinVoice;
  ServiceLocator::Get<SheepGameScript>()->touches = options.sheepTouches;
  ServiceLocator::Get<KunaiGameScript>()->throws = options.kunaiThrows;
  ServiceLocator::Get<FirstWorldScript>()->areaName = options.world;
}

}  // namespace hv
